// The object list and table, their files, and the commands that read, change,
// move and test objects.
#include "world/objects.h"

#include <algorithm>

#include "engine/errors.h"
#include "engine/linefile.h"
#include "world/game.h"
#include "world/map.h"

namespace kv {

// --- The table -------------------------------------------------------------

std::string& ObjectLine(Game& g, int i, int line) {
  // Record i occupies objx[i*8] to objx[i*8+7], so the flat index is i times obj::Lines plus the
  // line; for example, i = 2 and line = 3 give n = 19. A record cut short fails only for the lines
  // past the end of objx.
  const size_t n = static_cast<size_t>(i) * obj::Lines + line;
  // A negative i is tested on its own, because casting it to size_t wraps around instead of giving
  // a small number. FailIndex is reached for any index that objx does not hold, so no caller reads
  // past the table.
  if (i < 0 || n >= g.s.objx.size()) FailIndex(static_cast<long long>(n));
  return g.s.objx[n];
}

// Forwards to the writable overload and hands back a const reference, so callers holding a const
// Game share the same bounds check and cannot write through it.
const std::string& ObjectLine(const Game& g, int i, int line) {
  return ObjectLine(const_cast<Game&>(g), i, line);
}

// Scans in Objs order and compares keys exactly, with case counting. The first match wins, so of
// two objects sharing a key only the earlier one is seen. A short record later in the table fails
// only if the scan reaches it before finding the key.
int FindObject(const Game& g, const std::string& key) {
  const int count = static_cast<int>(g.s.objs.size());
  for (int i = 0; i < count; ++i)
    if (ObjectLine(g, i, obj::Key) == key) return i;
  // Also returned when Objs is empty.
  return -1;
}

namespace {

// Folds one Windows-1252 byte to the upper-case letter without accent it
// sorts with; other bytes stay as they are.
unsigned char FoldForOrder(unsigned char c) {
  // ASCII lower case moves to upper case by subtracting 32: 'a' (0x61) becomes 'A' (0x41).
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  // Digits and punctuation keep their byte value, so "10" sorts before "2", because '1' is less
  // than '2'.
  if (c < 0xC0) {
    switch (c) {
      case 0x8A:
      case 0x9A:
        return 'S';  // Š š
      case 0x8E:
      case 0x9E:
        return 'Z';  // Ž ž
      case 0x9F:
        return 'Y';  // Ÿ
      default:
        return c;
    }
  }
  // 0xC0 to 0xFF: the accented letters, upper case then lower case.
  static const char kBase[] =
      "AAAAAA\xC6"
      "CEEEEIIII\xD0NOOOOO\xD7OUUUUY\xDE\xDF"
      "AAAAAA\xC6"
      "CEEEEIIII\xD0NOOOOO\xF7OUUUUY\xDEY";
  // The table holds one entry per byte from 0xC0 to 0xFF, so c - 0xC0 always lies from 0 to 63.
  return static_cast<unsigned char>(kBase[c - 0xC0]);
}

}  // namespace

// A total order: two names compare equal only when their bytes are identical, which keeps
// upper_bound and a sorted Objs stable whatever the order of insertion.
bool ObjectNameLess(const std::string& a, const std::string& b) {
  // Folded bytes are compared over the shared prefix, and the first difference decides.
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = FoldForOrder(static_cast<unsigned char>(a[i]));
    unsigned char y = FoldForOrder(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  // When the prefixes fold alike, the shorter name comes first. Byte order below is reached only
  // for names of equal length.
  if (a.size() != b.size()) return a.size() < b.size();
  // Names that fold alike: byte order decides, so the order is total.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char p, char q) {
    // The bytes are compared as unsigned so that bytes from 0x80 up sort above ASCII rather than
    // below it. For example, "Abacate" comes before "abacate" because 0x41 is less than 0x61.
    return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
  });
}

void InsertObjectName(Lines& objs, const std::string& name) {
  // Objs must already be sorted by ObjectNameLess, or upper_bound picks an arbitrary place. An
  // identical name goes after the copies already present.
  objs.insert(std::upper_bound(objs.begin(), objs.end(), name, ObjectNameLess), name);
}

namespace {

// The first eight lines of "<name>.obj"; fails when the file cannot be read
// or is short, before anything of it is used.
Lines ReadDefinition(Game& g, const std::string& name) {
  // The definition is read from "<name>.obj" through the game's loader, which is asked to fetch
  // the file only when online.
  const std::string file = name + ".obj";
  Lines lines = g.LoadGameFile(file, Engine::Fetch::IfOnline);
  // Fewer than eight lines throws before anything is copied, and the message gives the count that
  // was read.
  if (lines.size() < obj::Lines)
    throw EngineError("Arquivo de objeto incompleto: " + file + " (" +
                      IntText(static_cast<long long>(lines.size())) + " de 8 linhas)");
  // Extra lines, such as a ninth "extra" line, are dropped so that every record is exactly
  // obj::Lines long and the i*8 offsets stay aligned.
  lines.resize(obj::Lines);
  return lines;
}

}  // namespace

void LoadObjects(Game& g, const std::string& name) {
  Lines& objx = g.s.objx;
  if (name.empty() || name == "todos") {
    // The table is cleared before reading. If a file fails partway, objx keeps the records read so
    // far, and SaveRun is never reached, so no table is written.
    objx.clear();
    for (size_t i = 0; i < g.s.objs.size(); ++i) {
      // Records are appended in Objs order, which keeps record i matched with objs[i].
      Lines lines = ReadDefinition(g, g.s.objs[i]);
      objx.insert(objx.end(), lines.begin(), lines.end());
    }
  } else {
    // The file is read even when the name is not in Objs, so a missing or short file fails
    // although nothing would change.
    Lines lines = ReadDefinition(g, name);
    for (size_t i = 0; i < g.s.objs.size(); ++i) {
      // Every entry equal to the name is overwritten, so duplicated names in Objs all receive the
      // new record.
      if (g.s.objs[i] != name) continue;
      for (int k = 0; k < obj::Lines; ++k) ObjectLine(g, static_cast<int>(i), k) = lines[k];
    }
  }
  // Saved with the register file, as one set: the two files on disk always
  // belong to the same moment of play.
  g.SaveRun();
}

namespace {

// --- Argument helpers ----------------------------------------------------------

// "loc", "@loc" and "@pos" stand for the current position.
std::string Place(const Call& c, const std::string& place) {
  // Only these exact words are translated; "LOC" or "jog" pass through unchanged.
  if (place == "loc" || place == "@loc" || place == "@pos") return c.s.posic;
  return place;
}

// The line of a field word; -1 for another word (case counts).
int FieldLine(const std::string& word) {
  if (word == "nom") return obj::Name;
  if (word == "dsc") return obj::Description;
  if (word == "loc") return obj::Location;
  if (word == "shp") return obj::Picture;
  if (word == "tag") return obj::Tag;
  return -1;
}

// Returns before the register index is resolved when the field is invalid or the key is unknown.
// In those cases the register keeps its old value, and even an out-of-range register number does
// not fail.
void StoreField(Call& c, int regArg, const std::string& key, int line) {
  Game& g = G(c);
  if (line < 0) return;
  int i = FindObject(g, key);
  if (i < 0) return;
  // The register is resolved only after the object is found. An index outside the register table
  // fails here.
  c.Reg(c.RegIndex(regArg, true)) = ObjectLine(g, i, line);
}

// Place is applied whatever the field, so a value of "loc", "@loc" or "@pos" turns into the
// current position in any field, not only in loc.
void SetField(Call& c, const std::string& key, int line, const std::string& value) {
  Game& g = G(c);
  if (line < 0) return;
  int i = FindObject(g, key);
  if (i < 0) return;
  ObjectLine(g, i, line) = Place(c, value);
}

// Stores the place exactly as given, for the first object with the key. Callers translate "loc"
// first when they need to.
void SetLocation(Call& c, const std::string& key, const std::string& place) {
  Game& g = G(c);
  int i = FindObject(g, key);
  if (i >= 0) ObjectLine(g, i, obj::Location) = place;
}

// --- Reading and changing fields ---------------------------------------------

void GetObj(Call& c) { StoreField(c, 1, c.A(2), FieldLine(c.A(3))); }
// The fixed-field getters skip FieldLine. The register is argument 1 and the key is argument 2.
void GetNomObj(Call& c) { StoreField(c, 1, c.A(2), obj::Name); }
void GetDscObj(Call& c) { StoreField(c, 1, c.A(2), obj::Description); }
void GetLocObj(Call& c) { StoreField(c, 1, c.A(2), obj::Location); }
void GetShpObj(Call& c) { StoreField(c, 1, c.A(2), obj::Picture); }
void GetTagObj(Call& c) { StoreField(c, 1, c.A(2), obj::Tag); }

// For setters the key comes first, then the field word, then the value.
void SetObj(Call& c) { SetField(c, c.A(1), FieldLine(c.A(2)), c.A(3)); }
void SetNomObj(Call& c) { SetField(c, c.A(1), obj::Name, c.A(2)); }
void SetDscObj(Call& c) { SetField(c, c.A(1), obj::Description, c.A(2)); }
void SetLocObj(Call& c) { SetField(c, c.A(1), obj::Location, c.A(2)); }
void SetShpObj(Call& c) { SetField(c, c.A(1), obj::Picture, c.A(2)); }
void SetTagObj(Call& c) { SetField(c, c.A(1), obj::Tag, c.A(2)); }

// --- Moving --------------------------------------------------------------------

void PoeObj(Call& c) { SetLocation(c, c.A(1), Place(c, c.A(2))); }
// "jog" is the location meaning "carried", which is what tem?, temos? and listaobjetos test for.
void PegaObj(Call& c) { SetLocation(c, c.A(1), "jog"); }
// Drops at the current position directly, without going through Place.
void SoltaObj(Call& c) { SetLocation(c, c.A(1), c.s.posic); }

// "tiratudo" and "poetudo": everything at one place goes to another.
void MoveAll(Call& c) {
  // An empty source or target does nothing. Without this check, "tiratudo ,jog" would move every
  // object whose location is empty.
  if (c.Empty(1) || c.Empty(2)) return;
  Game& g = G(c);
  // Both ends are translated, so "loc" works as the source or the target.
  const std::string from = Place(c, c.A(1)), to = Place(c, c.A(2));
  const int count = static_cast<int>(g.s.objs.size());
  for (int i = 0; i < count; ++i) {
    // Every record's location is read, so a short table fails even when no object is at the
    // source.
    std::string& loc = ObjectLine(g, i, obj::Location);
    if (loc == from) loc = to;
  }
}

// --- Conditions ------------------------------------------------------------------

void IfObjAt(Call& c, bool jumpWhenEqual) {
  // Takes key, place and label as arguments 1 to 3.
  Game& g = G(c);
  int i = FindObject(g, c.A(1));
  // An unknown key jumps for neither form, so ifobj# on a missing object does not jump either.
  if (i < 0) return;
  // The comparison result is matched against jumpWhenEqual: ifobj= jumps on a match and ifobj#
  // jumps on a mismatch.
  if ((ObjectLine(g, i, obj::Location) == Place(c, c.A(2))) == jumpWhenEqual) g.Jump(c.A(3));
}
void IfObj(Call& c) { IfObjAt(c, true); }
void IfObjNot(Call& c) { IfObjAt(c, false); }

// "tem?": any object with the key that the player carries.
void Tem(Call& c) {
  // Unlike FindObject, the scan continues past an earlier object with the same key that is not
  // carried. It jumps at the first object that matches the key and is at "jog".
  Game& g = G(c);
  const int count = static_cast<int>(g.s.objs.size());
  for (int i = 0; i < count; ++i)
    if (ObjectLine(g, i, obj::Key) == c.A(1) && ObjectLine(g, i, obj::Location) == "jog") {
      g.Jump(c.A(2));
      return;
    }
}

// "temos?": the first object with the key (or the current object).
void Temos(Call& c) {
  Game& g = G(c);
  // An empty argument falls back to the current object set by "objeto=". Only the first object
  // with the key is tested, so a carried duplicate later in Objs does not cause a jump.
  int i = FindObject(g, c.Empty(1) ? g.s.objeto : c.A(1));
  if (i >= 0 && ObjectLine(g, i, obj::Location) == "jog") g.Jump(c.A(2));
}

// "conta": only "loc" stands for the current position here.
void Conta(Call& c) {
  Game& g = G(c);
  // Unlike Place, only "loc" is translated here, so "conta @pos" counts objects whose location is
  // literally "@pos".
  const std::string place = c.A(1) == "loc" ? g.s.posic : c.A(1);
  long long n = 0;
  const int count = static_cast<int>(g.s.objs.size());
  for (int i = 0; i < count; ++i)
    if (ObjectLine(g, i, obj::Location) == place) ++n;
  // The count goes to the register in argument 2 as decimal text. Zero matches store "0".
  c.Reg(c.RegIndex(2, true)) = IntText(n);
}

// The key is stored without checking that any object has it.
void Objeto(Call& c) { c.s.objeto = c.A(1); }
void GetUltObj(Call& c) { c.Reg(c.RegIndex(1, true)) = c.s.objeto; }

// "reset": "objs" rebuilds the object table, "mapa" deletes the saved map,
// "regs" empties the registers as the engine's own "reset" does.
void Reset(Call& c) {
  const std::string& what = c.A(1);
  if (what == "regs") {
    // Registers are emptied first, and then the reset is noted with the flag set to true.
    ResetRegisters(c.s);
    NoteReset(G(c), true);
  } else if (what == "objs") {
    // Both the whole-table and the single-name reload save the table. Only the whole-table form is
    // noted as a reset.
    LoadObjects(G(c), c.A(2));
    if (c.A(2).empty() || c.A(2) == "todos") NoteReset(G(c), false);
  } else if (what == "mapa")
    ResetMap(G(c), c.A(2));
}

}  // namespace

// The field words of getobj= and setobj=, and the places that stand for
// the player's position.
constexpr const char* kFields = "nom|dsc|loc|shp|tag";

// Each entry gives the command word, its handler, its argument forms and its help text. Words with
// and without "=" that share a handler accept the same arguments.
const Command kObjectCommands[] = {
    {"reset", Reset,
     Forms{{Arg::Keyword("what", "regs")},
           {Arg::Keyword("what", "objs"), Arg::ObjectFile("object").Optional("todos")},
           {Arg::Keyword("what", "mapa"), Arg::File("saved map")}},
     "reset regs empties the registers below the register count; reset objs,NAME reads the "
     "object NAME.obj again (every object when empty or \"todos\"); reset mapa,FILE deletes "
     "the saved map FILE.",
     Extends::Lower},
    // Reading and changing fields.
    {"getobj=",
     GetObj,
     {Arg::Register("n").Optional("0"), Arg::Text("key"), Arg::Keyword("field", kFields)},
     "Register n gets a field of the object with that key: nom name, dsc description, loc "
     "location, shp picture, tag tag."},
    {"getnomobj=",
     GetNomObj,
     {Arg::Register("n").Optional("0"), Arg::Text("key")},
     "Register n gets the object's name."},
    {"getdscobj=",
     GetDscObj,
     {Arg::Register("n").Optional("0"), Arg::Text("key")},
     "Register n gets the object's description."},
    {"getlocobj=",
     GetLocObj,
     {Arg::Register("n").Optional("0"), Arg::Text("key")},
     "Register n gets the object's location."},
    {"getshpobj=",
     GetShpObj,
     {Arg::Register("n").Optional("0"), Arg::Text("key")},
     "Register n gets the object's picture."},
    {"gettagobj=",
     GetTagObj,
     {Arg::Register("n").Optional("0"), Arg::Text("key")},
     "Register n gets the object's tag."},
    {"setobj=",
     SetObj,
     {Arg::Text("key"), Arg::Keyword("field", kFields), Arg::Text("value")},
     "A field of the object becomes the value (nom, dsc, loc, shp or tag); \"loc\", "
     "\"@loc\" and \"@pos\" stand for the player's position."},
    {"setnomobj=",
     SetNomObj,
     {Arg::Text("key"), Arg::Text("name")},
     "The object's name becomes the text."},
    {"setdscobj=",
     SetDscObj,
     {Arg::Text("key"), Arg::Text("description")},
     "The object's description becomes the text."},
    {"setlocobj=",
     SetLocObj,
     {Arg::Text("key"), Arg::Text("place")},
     "The object's location becomes the place (\"loc\", \"@loc\", \"@pos\": the "
     "player's position)."},
    {"setshpobj=",
     SetShpObj,
     {Arg::Text("key"), Arg::Text("picture")},
     "The object's picture becomes the name."},
    {"settagobj=",
     SetTagObj,
     {Arg::Text("key"), Arg::Text("tag")},
     "The object's tag becomes the text."},
    // Moving.
    {"poeobj=",
     PoeObj,
     {Arg::Text("key"), Arg::Text("place")},
     "Puts the object at the place (\"loc\", \"@loc\", \"@pos\": the player's "
     "position)."},
    {"pegaobj=", PegaObj, {Arg::Text("key")}, "The player takes the object (location \"jog\")."},
    {"pegaobj", PegaObj, {Arg::Text("key")}, "The same as pegaobj=."},
    {"soltaobj=",
     SoltaObj,
     {Arg::Text("key")},
     "The player drops the object at the current position."},
    {"soltaobj", SoltaObj, {Arg::Text("key")}, "The same as soltaobj=."},
    {"tiratudo",
     MoveAll,
     {Arg::Text("from"), Arg::Text("to")},
     "Every object at one place goes to another (\"loc\", \"@loc\", \"@pos\": the "
     "player's position)."},
    {"poetudo", MoveAll, {Arg::Text("from"), Arg::Text("to")}, "The same as tiratudo."},
    // Conditions.
    {"ifobj=",
     IfObj,
     {Arg::Text("key"), Arg::Text("place"), Arg::Label("label")},
     "Jumps to the label when the object is at the place."},
    {"ifobj#",
     IfObjNot,
     {Arg::Text("key"), Arg::Text("place"), Arg::Label("label")},
     "Jumps to the label when the object is not at the place."},
    {"tem?",
     Tem,
     {Arg::Text("key"), Arg::Label("label")},
     "Jumps to the label when the player carries any object with that key."},
    {"temos?",
     Temos,
     {Arg::Text("key").Optional("the current object"), Arg::Label("label")},
     "Jumps to the label when the player carries the object."},
    // Counting and listing.
    {"conta",
     Conta,
     {Arg::Text("place"), Arg::Register("n").Optional("0")},
     "Register n gets how many objects are at the place (\"loc\": the player's position)."},
    {"lstobj=",
     ListObjects,
     {Arg::Text("place"), Arg::Register("n").Optional("0")},
     "Register n gets the descriptions of the objects at the place as one sentence."},
    {"lstobj",
     ListObjects,
     {Arg::Text("place"), Arg::Register("n").Optional("0")},
     "The same as lstobj=."},
    {"lstobjlnk=",
     ListObjectLinks,
     {Arg::Text("place"), Arg::Register("n").Optional("0")},
     "As lstobj=, each description a link of the web page to the object's script."},
    {"lstobjlnk",
     ListObjectLinks,
     {Arg::Text("place"), Arg::Register("n").Optional("0")},
     "The same as lstobjlnk=."},
    {"listaobjetos",
     ClickableObjects,
     {Arg::Keyword("where", "loc|jog")},
     "Outside mode 0, the clickable objects become the first 12 objects here (\"loc\") or "
     "carried (\"jog\")."},
    {"objeto=",
     Objeto,
     {Arg::Text("key")},
     "The current object (Objeto, alias \"@obj\") becomes the key."},
    {"getultobj=",
     GetUltObj,
     {Arg::Register("n").Optional("0")},
     "Register n gets the current object (Objeto)."},
    // Showing.
    {"showobj=", ShowObject,
     Forms{
         {Arg::Text("key"), Arg::Keyword("part", "tit"), Arg::Keyword("target", "tel"),
          Arg::Number("x").Or("0"), Arg::Number("y").Or("0"),
          Arg::Number("width").Or("screen width"), Arg::Number("height").Or("screen height"),
          Arg::Number("size change").Or("0"), Arg::Colour("colour")},
         {Arg::Text("key"), Arg::Keyword("part", "tit|dsc|shp").Or(""),
          Arg::Keyword("target", "msg|tel|fnc|pan").Or(""), Arg::Text("x or alignment").Optional(),
          Arg::Number("y").Or("0"), Arg::Number("width").Or("180"), Arg::Number("height").Or("180"),
          Arg::Number("size change").Or("0"), Arg::Text("colour").Optional()}},
     "Shows the object's name (tit), description (dsc) or picture (shp) as the screen mode "
     "does: in the message box (msg), on a surface (tel, fnc, pan) or on the web page."},
    {"dispobj=",
     DisplayObjects,
     {Arg::Text("place"), Arg::Keyword("target", "tel|fnc|pan").Optional("fnc"),
      Arg::Number("left").Or("0"), Arg::Number("top").Or("0"), Arg::Number("width").Or("panel"),
      Arg::Number("height").Or("panel"), Arg::Number("columns").Or("5")},
     "Draws the pictures of the objects at the place as a grid of clickable pictures."},
    {"displayobjetos=",
     DisplayObjects,
     {Arg::Text("place"), Arg::Keyword("target", "tel|fnc|pan").Optional("fnc"),
      Arg::Number("left").Or("0"), Arg::Number("top").Or("0"), Arg::Number("width").Or("panel"),
      Arg::Number("height").Or("panel"), Arg::Number("columns").Or("5")},
     "The same as dispobj=."},
};

// The whole array is registered at once, so every command listed above becomes available together.
void RegisterObjectCommands(Dispatch& d) { d.Register(kObjectCommands); }

}  // namespace kv
