#pragma once
// Objects: the sorted object list Objs, the object table Objx of eight lines
// per object, and the object commands.
#include <string>

#include "engine/dispatch.h"
#include "engine/strings.h"

namespace kv {

class Game;

// Lines of an object's record in Objx.
namespace obj {
enum : int { Key = 0, Name = 1, Description = 2, Location = 3, Picture = 4, Tag = 5, Lines = 8 };
}

// Index of the first object (in Objs order) whose key equals `key`; -1 if none.
// Fails, like every reader of the table, when Objx is missing a needed line.
int FindObject(const Game& g, const std::string& key);
// Line `line` of object i's record; fails when Objx does not hold it.
std::string& ObjectLine(Game& g, int i, int line);
const std::string& ObjectLine(const Game& g, int i, int line);
// Fills Objx from the definition files and saves the ".obx" table.
void LoadObjects(Game& g, const std::string& name);

// Objs is kept in one fixed order: names compare with case and accents
// folded (a, á, à, â, ã, ä and A alike; ç like c, and so on), and names that
// fold alike compare by their Windows-1252 bytes. So the same names always
// come out in the same order.
bool ObjectNameLess(const std::string& a, const std::string& b);
// Puts a name into its sorted place of Objs (after equal names).
void InsertObjectName(Lines& objs, const std::string& name);

// The sentence of "lstobj=": the items from last to first, "c, b e a.".
std::string ObjectSentence(const Lines& items);

void RegisterObjectCommands(Dispatch& d);

// Handlers of the commands that show objects (world/objects_show.cpp).
void ListObjects(Call& c);       // "lstobj="
void ListObjectLinks(Call& c);   // "lstobjlnk="
void ShowObject(Call& c);        // "showobj="
void DisplayObjects(Call& c);    // "dispobj="
void ClickableObjects(Call& c);  // "listaobjetos"

}  // namespace kv
