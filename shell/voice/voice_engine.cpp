// Qt's text-to-speech as the program's voice: the module loaded the first
// time speech is wanted (shell/voice_engine.h).
#include <QLocale>
#include <QTextToSpeech>
#include <QVoice>

#include "shell/voice_engine.h"

namespace kv {

namespace {

// The voice is chosen once: Brazilian Portuguese, else any Portuguese, else
// the engine's default.
class QtVoiceEngine : public VoiceEngine {
 public:
  QtVoiceEngine() {
    const QStringList engines = QTextToSpeech::availableEngines();
    if (engines.isEmpty()) {
      report_ = "Voz: nenhum mecanismo de fala instalado; o jogo fica em sil\u00EAncio.";
      return;
    }
    // speech-dispatcher first: it is the desktop's voice on Linux.
    const QString engine = engines.contains("speechd") ? QString("speechd") : engines.first();
    tts_ = new QTextToSpeech(engine);
    if (tts_->state() == QTextToSpeech::Error) {
      report_ = QString(
                    "Voz: o mecanismo de fala %1 n\u00E3o responde (%2); o jogo fica em "
                    "sil\u00EAncio.")
                    .arg(engine, tts_->errorString());
      delete tts_;
      tts_ = nullptr;
      return;
    }
    ChooseVoice(engine);
  }
  ~QtVoiceEngine() override { delete tts_; }

  bool Ready() const override { return tts_ != nullptr; }
  QString Report() const override { return report_; }

  void Say(const QString& text, double rate) override {
    if (!tts_) return;
    tts_->setRate(rate);
    tts_->say(WithPauses(text));
  }
  void Stop() override {
    if (tts_) tts_->stop();
  }

 private:
  void ChooseVoice(const QString& engine) {
    const QList<QLocale> locales = tts_->availableLocales();
    QLocale chosen;
    bool found = false;
    for (const QLocale& l : locales)
      if (l.language() == QLocale::Portuguese && l.territory() == QLocale::Brazil) {
        chosen = l;
        found = true;
        break;
      }
    if (!found)
      for (const QLocale& l : locales)
        if (l.language() == QLocale::Portuguese) {
          chosen = l;
          found = true;
          break;
        }
    QString what;
    if (found) {
      tts_->setLocale(chosen);
      // The engine may list a locale's voices of other countries first
      // (espeak-ng's European Portuguese under pt_BR): a Brazilian voice is
      // known by its name.
      const QList<QVoice> voices = tts_->availableVoices();
      if (!voices.isEmpty()) {
        QVoice voice = voices.first();
        if (chosen.territory() == QLocale::Brazil)
          for (const QVoice& v : voices)
            if (v.name().contains("Brazil", Qt::CaseInsensitive) ||
                v.name().contains("Brasil", Qt::CaseInsensitive)) {
              voice = v;
              break;
            }
        tts_->setVoice(voice);
      }
      what = "portugu\u00EAs";
    } else {
      what = "nenhuma voz em portugu\u00EAs, a voz padr\u00E3o";
    }
    report_ = QString("Voz: %1 %2 (%3, %4)")
                  .arg(what, tts_->voice().name(), tts_->locale().name(), engine);
  }

  // Each line break becomes the end of a sentence, so the voice pauses
  // there whatever the line ends with.
  static QString WithPauses(const QString& text) {
    QStringList lines = text.split('\n', Qt::SkipEmptyParts);
    for (QString& l : lines) {
      l = l.trimmed();
      if (!l.isEmpty() && !QString(".!?:;,").contains(l.back())) l += '.';
    }
    return lines.join('\n');
  }

  QTextToSpeech* tts_ = nullptr;
  QString report_;
};

}  // namespace

}  // namespace kv

// The module's one entry, found by its name (kMakeVoiceEngine).
extern "C" __attribute__((visibility("default"))) kv::VoiceEngine* kvMakeVoiceEngine();
extern "C" __attribute__((visibility("default"))) kv::VoiceEngine* kvMakeVoiceEngine() {
  return new kv::QtVoiceEngine();
}
