#pragma once
// Objects: the sorted object list Objs, the object table Objx of eight lines
// per object, and the object commands.
#include <string>

#include "engine/dispatch.h"
#include "engine/strings.h"

namespace kv {

class Game;

// Index of the first object (in Objs order) whose key equals `key`; -1 if none.
int FindObject(const Game& g, const std::string& key);
// Fills Objx from the definition files and saves the ".obx" table.
void LoadObjects(Game& g, const std::string& name);
// Puts a name into its sorted place of Objs.
void InsertObjectName(Lines& objs, const std::string& name);

void RegisterObjectCommands(Dispatch& d);

}  // namespace kv
