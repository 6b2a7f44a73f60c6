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
  const size_t n = static_cast<size_t>(i) * obj::Lines + line;
  if (i < 0 || n >= g.s.objx.size()) FailIndex(static_cast<long long>(n));
  return g.s.objx[n];
}

const std::string& ObjectLine(const Game& g, int i, int line) {
  return ObjectLine(const_cast<Game&>(g), i, line);
}

int FindObject(const Game& g, const std::string& key) {
  const int count = static_cast<int>(g.s.objs.size());
  for (int i = 0; i < count; ++i)
    if (ObjectLine(g, i, obj::Key) == key) return i;
  return -1;
}

namespace {

// Folds one Windows-1252 byte to the upper-case letter without accent it
// sorts with; other bytes stay as they are.
unsigned char FoldForOrder(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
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
  return static_cast<unsigned char>(kBase[c - 0xC0]);
}

}  // namespace

bool ObjectNameLess(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = FoldForOrder(static_cast<unsigned char>(a[i]));
    unsigned char y = FoldForOrder(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  // Names that fold alike: byte order decides, so the order is total.
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char p, char q) {
    return static_cast<unsigned char>(p) < static_cast<unsigned char>(q);
  });
}

void InsertObjectName(Lines& objs, const std::string& name) {
  objs.insert(std::upper_bound(objs.begin(), objs.end(), name, ObjectNameLess), name);
}

namespace {

// The first eight lines of "<name>.obj"; fails when the file cannot be read
// or is short, before anything of it is used.
Lines ReadDefinition(Game& g, const std::string& name) {
  const std::string file = name + ".obj";
  Lines lines = g.LoadGameFile(file, Engine::Fetch::IfOnline);
  if (lines.size() < obj::Lines)
    throw EngineError("Arquivo de objeto incompleto: " + file + " (" +
                      IntText(static_cast<long long>(lines.size())) + " de 8 linhas)");
  lines.resize(obj::Lines);
  return lines;
}

}  // namespace

void LoadObjects(Game& g, const std::string& name) {
  Lines& objx = g.s.objx;
  if (name.empty() || name == "todos") {
    objx.clear();
    for (size_t i = 0; i < g.s.objs.size(); ++i) {
      Lines lines = ReadDefinition(g, g.s.objs[i]);
      objx.insert(objx.end(), lines.begin(), lines.end());
    }
  } else {
    Lines lines = ReadDefinition(g, name);
    for (size_t i = 0; i < g.s.objs.size(); ++i) {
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

void StoreField(Call& c, int regArg, const std::string& key, int line) {
  Game& g = G(c);
  if (line < 0) return;
  int i = FindObject(g, key);
  if (i < 0) return;
  c.Reg(c.RegIndex(regArg, true)) = ObjectLine(g, i, line);
}

void SetField(Call& c, const std::string& key, int line, const std::string& value) {
  Game& g = G(c);
  if (line < 0) return;
  int i = FindObject(g, key);
  if (i < 0) return;
  ObjectLine(g, i, line) = Place(c, value);
}

void SetLocation(Call& c, const std::string& key, const std::string& place) {
  Game& g = G(c);
  int i = FindObject(g, key);
  if (i >= 0) ObjectLine(g, i, obj::Location) = place;
}

// --- Reading and changing fields ---------------------------------------------

void GetObj(Call& c) { StoreField(c, 1, c.A(2), FieldLine(c.A(3))); }
void GetNomObj(Call& c) { StoreField(c, 1, c.A(2), obj::Name); }
void GetDscObj(Call& c) { StoreField(c, 1, c.A(2), obj::Description); }
void GetLocObj(Call& c) { StoreField(c, 1, c.A(2), obj::Location); }
void GetShpObj(Call& c) { StoreField(c, 1, c.A(2), obj::Picture); }
void GetTagObj(Call& c) { StoreField(c, 1, c.A(2), obj::Tag); }

void SetObj(Call& c) { SetField(c, c.A(1), FieldLine(c.A(2)), c.A(3)); }
void SetNomObj(Call& c) { SetField(c, c.A(1), obj::Name, c.A(2)); }
void SetDscObj(Call& c) { SetField(c, c.A(1), obj::Description, c.A(2)); }
void SetLocObj(Call& c) { SetField(c, c.A(1), obj::Location, c.A(2)); }
void SetShpObj(Call& c) { SetField(c, c.A(1), obj::Picture, c.A(2)); }
void SetTagObj(Call& c) { SetField(c, c.A(1), obj::Tag, c.A(2)); }

// --- Moving --------------------------------------------------------------------

void PoeObj(Call& c) { SetLocation(c, c.A(1), Place(c, c.A(2))); }
void PegaObj(Call& c) { SetLocation(c, c.A(1), "jog"); }
void SoltaObj(Call& c) { SetLocation(c, c.A(1), c.s.posic); }

// "tiratudo" and "poetudo": everything at one place goes to another.
void MoveAll(Call& c) {
  if (c.Empty(1) || c.Empty(2)) return;
  Game& g = G(c);
  const std::string from = Place(c, c.A(1)), to = Place(c, c.A(2));
  const int count = static_cast<int>(g.s.objs.size());
  for (int i = 0; i < count; ++i) {
    std::string& loc = ObjectLine(g, i, obj::Location);
    if (loc == from) loc = to;
  }
}

// --- Conditions ------------------------------------------------------------------

void IfObjAt(Call& c, bool jumpWhenEqual) {
  Game& g = G(c);
  int i = FindObject(g, c.A(1));
  if (i < 0) return;
  if ((ObjectLine(g, i, obj::Location) == Place(c, c.A(2))) == jumpWhenEqual) g.Jump(c.A(3));
}
void IfObj(Call& c) { IfObjAt(c, true); }
void IfObjNot(Call& c) { IfObjAt(c, false); }

// "tem?": any object with the key that the player carries.
void Tem(Call& c) {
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
  int i = FindObject(g, c.Empty(1) ? g.s.objeto : c.A(1));
  if (i >= 0 && ObjectLine(g, i, obj::Location) == "jog") g.Jump(c.A(2));
}

// "conta": only "loc" stands for the current position here.
void Conta(Call& c) {
  Game& g = G(c);
  const std::string place = c.A(1) == "loc" ? g.s.posic : c.A(1);
  long long n = 0;
  const int count = static_cast<int>(g.s.objs.size());
  for (int i = 0; i < count; ++i)
    if (ObjectLine(g, i, obj::Location) == place) ++n;
  c.Reg(c.RegIndex(2, true)) = IntText(n);
}

void Objeto(Call& c) { c.s.objeto = c.A(1); }
void GetUltObj(Call& c) { c.Reg(c.RegIndex(1, true)) = c.s.objeto; }

// "reset": "objs" rebuilds the object table, "mapa" deletes the saved map,
// "regs" empties the registers as the engine's own "reset" does.
void Reset(Call& c) {
  const std::string& what = c.A(1);
  if (what == "regs") {
    ResetRegisters(c.s);
    NoteReset(G(c), true);
  } else if (what == "objs") {
    LoadObjects(G(c), c.A(2));
    if (c.A(2).empty() || c.A(2) == "todos") NoteReset(G(c), false);
  } else if (what == "mapa")
    ResetMap(G(c), c.A(2));
}

}  // namespace

const Command kObjectCommands[] = {
    {"reset", Reset},
    {"getobj=", GetObj},
    {"getnomobj=", GetNomObj},
    {"getdscobj=", GetDscObj},
    {"getlocobj=", GetLocObj},
    {"getshpobj=", GetShpObj},
    {"gettagobj=", GetTagObj},
    {"setobj=", SetObj},
    {"setnomobj=", SetNomObj},
    {"setdscobj=", SetDscObj},
    {"setlocobj=", SetLocObj},
    {"setshpobj=", SetShpObj},
    {"settagobj=", SetTagObj},
    {"poeobj=", PoeObj},
    {"pegaobj=", PegaObj},
    {"pegaobj", PegaObj},
    {"soltaobj=", SoltaObj},
    {"soltaobj", SoltaObj},
    {"tiratudo", MoveAll},
    {"poetudo", MoveAll},
    {"ifobj=", IfObj},
    {"ifobj#", IfObjNot},
    {"tem?", Tem},
    {"temos?", Temos},
    {"conta", Conta},
    {"lstobj=", ListObjects},
    {"lstobj", ListObjects},
    {"lstobjlnk=", ListObjectLinks},
    {"lstobjlnk", ListObjectLinks},
    {"listaobjetos", ClickableObjects},
    {"objeto=", Objeto},
    {"getultobj=", GetUltObj},
    {"showobj=", ShowObject},
    {"dispobj=", DisplayObjects},
    {"displayobjetos=", DisplayObjects},
};

void RegisterObjectCommands(Dispatch& d) { d.Register(kObjectCommands); }

}  // namespace kv
