#pragma once
// The shape of a command word's arguments: how many there are, what each one
// holds and which may be left out. It is written once, in the word's row of
// its table (engine/dispatch.h); authors read it (hover and completion in an
// editor, `kvtool words`) and `kvtool lint` checks every script line by it.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct Arg {
  enum class Kind : std::uint8_t {
    Text,           // any text
    Line,           // the rest of the line, commas included; "#n" at its start gives register n
    Keyword,        // one of the words of `words`
    Number,         // a whole number
    Decimal,        // a number with decimals, written with the player's decimal separator
    Register,       // a register number inside the register table
    Colour,         // six hexadecimal digits, red first ("FFFF00" is yellow)
    Label,          // a label of the same script, without its ":"
    Script,         // a script name; aliases ("@pos") and link parameters allowed
    Subroutine,     // a script name as written, or ":" and a label of the same script
    LinkTarget,     // what a link runs: a script, an "http://" address or "picFmap"
    LinkText,       // a text whose link words "@label|target|" name link targets
    RunOnText,      // a text after "'" that runs on over the next lines up to its closing
                    // "'" (those lines are not run); its link words as in LinkText
    Picture,        // a picture file of the game folder
    PictureOrText,  // a picture file when the text names one (.gif .png .jpg .bmp), else a text
    BmpPicture,     // a ".bmp" picture when the text holds ".bmp"
    PanelPicture,   // the window's background picture; the one definitions line 14 names is
                    // taken as already shown
    Sound,          // a sound file; its first 79 characters count
    Music,          // a music file
    ObjectFile,     // an object file NAME.obj, or "todos" for every object
    CommandTable,   // a command table NAME.scx
    File,           // any file of the game folder
    Command,        // a command word; the arguments after it are that command's own
  };
  enum class Need : std::uint8_t {
    Required,  // must be given, and be of its kind
    Optional,  // may be left empty; when given, it must be of its kind
    Lenient,   // may hold anything: a text not of its kind counts as `fallback`
  };

  Kind kind = Kind::Text;
  const char* name = "";
  Need need = Need::Required;
  // Keyword: the words it takes, "regs|objs|mapa". Any other kind: words
  // taken besides the kind (a number or "on").
  const char* words = "";
  // What an empty text (Optional), or one not of its kind (Lenient), counts
  // as; empty when there is nothing to say.
  const char* fallback = "";

  // May be left empty, which counts as `value` when there is one to say.
  constexpr Arg Optional(const char* value = "") const {
    Arg a = *this;
    a.need = Need::Optional;
    a.fallback = value;
    return a;
  }
  // Any text: one not of its kind counts as `value`.
  constexpr Arg Or(const char* value) const {
    Arg a = *this;
    a.need = Need::Lenient;
    a.fallback = value;
    return a;
  }
  // Takes these words too, "a|b", besides texts of its kind.
  constexpr Arg Also(const char* keywords) const {
    Arg a = *this;
    a.words = keywords;
    return a;
  }

  // Whether `text` is one of `words`.
  bool IsWord(std::string_view text) const;
  // Whether `text` can stand in this argument when a word has several forms:
  // a keyword only as one of its words, a picture only by its name; a
  // lenient argument takes anything, an optional one also nothing.
  bool Selects(std::string_view text) const;
  // How authors see it: "n", "[delay=7]", "regs|objs".
  std::string Usage() const;

  static constexpr Arg Make(Kind k, const char* n) {
    Arg a;
    a.kind = k;
    a.name = n;
    return a;
  }
  static constexpr Arg Text(const char* n) { return Make(Kind::Text, n); }
  static constexpr Arg Line(const char* n) { return Make(Kind::Line, n); }
  static constexpr Arg Keyword(const char* n, const char* keywords) {
    return Make(Kind::Keyword, n).Also(keywords);
  }
  static constexpr Arg Number(const char* n) { return Make(Kind::Number, n); }
  static constexpr Arg Decimal(const char* n) { return Make(Kind::Decimal, n); }
  static constexpr Arg Register(const char* n) { return Make(Kind::Register, n); }
  static constexpr Arg Colour(const char* n) { return Make(Kind::Colour, n); }
  static constexpr Arg Label(const char* n) { return Make(Kind::Label, n); }
  static constexpr Arg Script(const char* n) { return Make(Kind::Script, n); }
  static constexpr Arg Subroutine(const char* n) { return Make(Kind::Subroutine, n); }
  static constexpr Arg LinkTarget(const char* n) { return Make(Kind::LinkTarget, n); }
  static constexpr Arg LinkText(const char* n) { return Make(Kind::LinkText, n); }
  static constexpr Arg RunOnText(const char* n) { return Make(Kind::RunOnText, n); }
  static constexpr Arg Picture(const char* n) { return Make(Kind::Picture, n); }
  static constexpr Arg PictureOrText(const char* n) { return Make(Kind::PictureOrText, n); }
  static constexpr Arg BmpPicture(const char* n) { return Make(Kind::BmpPicture, n); }
  static constexpr Arg PanelPicture(const char* n) { return Make(Kind::PanelPicture, n); }
  static constexpr Arg Sound(const char* n) { return Make(Kind::Sound, n); }
  static constexpr Arg Music(const char* n) { return Make(Kind::Music, n); }
  static constexpr Arg ObjectFile(const char* n) { return Make(Kind::ObjectFile, n); }
  static constexpr Arg CommandTable(const char* n) { return Make(Kind::CommandTable, n); }
  static constexpr Arg File(const char* n) { return Make(Kind::File, n); }
  static constexpr Arg Command(const char* n) { return Make(Kind::Command, n); }
};

// One way of writing a word's arguments, argument 1 first (at most nine).
struct Form {
  Form(std::initializer_list<Arg> list) : args(list) {}
  std::vector<Arg> args;
};

// The forms of a word that has several, told apart by what its arguments
// hold: the first form whose every argument `Selects` the text written wins.
struct Forms {
  Forms(std::initializer_list<Form> each) : list(each) {}
  std::vector<Form> list;
};

class Shape {
 public:
  Shape() : forms_{Form{}} {}  // no arguments
  Shape(std::initializer_list<Arg> args) : forms_{Form(args)} {}
  Shape(Forms forms) : forms_(std::move(forms.list)) {}

  const std::vector<Form>& forms() const { return forms_; }
  // Whether the word takes the rest of its line as one argument.
  bool TakesLine() const;
  // The form that the written arguments select; null when none does.
  const Form* Select(const std::vector<std::string_view>& args) const;

 private:
  std::vector<Form> forms_;
};

}  // namespace kv
