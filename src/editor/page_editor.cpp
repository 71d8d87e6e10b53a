#include "editor/page_editor.h"

#include "resources/embedded_files.h"

#include "editor/editor_rules.h"
#include "text/cp1251.h"
#include "text/error.h"
#include "text/file_bytes.h"
#include "text/html_charset.h"
#include "widgets/qt_text.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStringEncoder>
#include <QTimer>
#include <QWebChannel>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <memory>

namespace quarbel {
namespace {

// A script of the editor, built into the program from resources/editor/:
//   selected-object.js  the element selected alone, as a picture is when clicked;
//   object-command.js   what applies to such a selection: the clipboard, deleting, alignment;
//   paste.js            a fragment pasted over the selection as one step of the undo history;
//   serialise.js        the page as the editor saves it;
//   style-watch.js      follows the caret's formatting for the tool bar.
QString Script(const char* name) {
  const std::string_view text = EmbeddedFile(name);
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string T(const char* utf8) {
  return Cp1251FromUtf8(utf8);
}

// A JavaScript literal of a value: a string, a number or null.
QString ScriptValue(const QVariant& value) {
  if (!value.isValid() || value.isNull())
    return "null";
  QJsonArray array;
  array.append(QJsonValue::fromVariant(value));
  const QString json = QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
  return json.mid(1, json.size() - 2);
}

// The style at the caret or of the selection, as the editing commands see it.
const char* const kStyle = "[document.queryCommandState('bold'), "
                           "document.queryCommandState('italic'), "
                           "document.queryCommandState('underline')]";

// The page's text in its own encoding; characters it lacks as "&#N;".
std::string EncodePage(const QString& text, const QString& charset) {
  const QByteArray utf8 = text.toUtf8();
  if (auto bytes =
          EncodeForCharset(std::string_view(utf8.data(), utf8.size()), charset.toStdString()))
    return std::move(*bytes);
  QStringEncoder encoder(charset.toLatin1().constData());
  if (!encoder.isValid())
    return std::string(utf8.data(), utf8.size());
  std::string out;
  for (const char32_t codePoint : text.toUcs4()) {
    const QString one = QString::fromUcs4(&codePoint, 1);
    const QByteArray bytes = encoder.encode(one);
    if (encoder.hasError() || (bytes == "?" && codePoint != U'?')) {
      encoder.resetState();
      out += "&#" + std::to_string(static_cast<unsigned>(codePoint)) + ";";
    } else {
      out.append(bytes.data(), bytes.size());
    }
  }
  return out;
}

} // namespace

// Where the page's style watch reports.
class StyleReport : public QObject {
  Q_OBJECT
public:
  using QObject::QObject;
  Q_INVOKABLE void report(bool bold, bool italic, bool underline) {
    emit reported(bold, italic, underline);
  }

signals:
  void reported(bool bold, bool italic, bool underline);
};

PageEditor::PageEditor(QWebEngineView* browser, Prompts*& prompts)
    : QObject(browser), browser_(browser), prompts_(prompts) {
  // A page is edited as it is written, never as its own scripts would draw it: the modern
  // look's menu, search box and buttons would otherwise be saved into the page. The editor's
  // scripts run in a world of their own, which this setting leaves running.
  browser_->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
}

void PageEditor::WatchStyle() {
  auto* report = new StyleReport(this);
  connect(report, &StyleReport::reported, this, &PageEditor::styleChanged);
  auto* channel = new QWebChannel(this);
  channel->registerObject("qvStyle", report);
  QWebEnginePage* page = browser_->page();
  page->setWebChannel(channel, QWebEngineScript::ApplicationWorld);
  // The channel's script comes with Qt WebChannel.
  QFile api(":/qtwebchannel/qwebchannel.js");
  if (!api.open(QIODevice::ReadOnly)) {
    qWarning("The web channel script is missing: the style buttons follow the commands only");
    return;
  }
  QWebEngineScript script;
  script.setName("qvStyleWatch");
  script.setInjectionPoint(QWebEngineScript::DocumentReady);
  script.setWorldId(QWebEngineScript::ApplicationWorld);
  script.setRunsOnSubFrames(false);
  script.setSourceCode(QString::fromUtf8(api.readAll()) + Script("style-watch.js"));
  page->scripts().insert(script);
}

void PageEditor::Load(const QUrl& url) {
  if (!watching_) {
    // The browser engine starts with the first page, not with the program.
    watching_ = true;
    WatchStyle();
    connect(browser_->page(), &QWebEnginePage::loadingChanged, this,
            [this](const QWebEngineLoadingInfo& info) {
              // Only the end of the page last asked for counts: a page it replaced may still
              // report its own end, and scripts sent to it would go nowhere.
              if (info.url() != requested_ ||
                  info.status() == QWebEngineLoadingInfo::LoadStartedStatus)
                return;
              loading_ = false;
              emit documentComplete(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
            });
  }
  loading_ = true;
  requested_ = url;
  browser_->load(url);
}

QVariant PageEditor::RunScript(const QString& script) {
  struct Wait {
    QEventLoop loop;
    QVariant result;
    bool done = false;
  };
  auto wait = std::make_shared<Wait>();
  browser_->page()->runJavaScript(script, QWebEngineScript::ApplicationWorld,
                                  [wait](const QVariant& result) {
                                    wait->result = result;
                                    wait->done = true;
                                    wait->loop.quit();
                                  });
  if (!wait->done) {
    // A page that goes away never answers; nothing here waits for ever.
    QTimer::singleShot(10000, &wait->loop, &QEventLoop::quit);
    wait->loop.exec();
    if (!wait->done)
      qWarning("The page did not answer a script: %s", qPrintable(script.left(60)));
  }
  return wait->result;
}

void PageEditor::SetDesignMode(bool on) {
  RunScript(on ? "document.designMode = 'on';" : "document.designMode = 'off';");
}

void PageEditor::InsertHTML(const QString& html) {
  if (RunScript(QString(Script("selected-object.js")) + Script("paste.js") + "(" +
                ScriptValue(html) + ")")
          .toString() != "done")
    throw Error(T("Дана команда не підтримується !"));
}

void PageEditor::ExecuteCommand(const std::string& command, const QVariant& value) {
  const QString outcome =
      RunScript(QString(Script("selected-object.js")) + Script("object-command.js") + "(" +
                ScriptValue(QString::fromStdString(command)) + ", " + ScriptValue(value) + ")")
          .toString();
  if (outcome == "refused" || outcome == "done")
    UpdateStyle();
  if (outcome == "refused") {
    prompts_->Warning(T("Дана команда не підтримується !"));
    if (commandRefused)
      commandRefused(command);
    return;
  }
  if (outcome == "clipboard") {
    browser_->page()->triggerAction(command == "Cut"    ? QWebEnginePage::Cut
                                    : command == "Copy" ? QWebEnginePage::Copy
                                                        : QWebEnginePage::Paste);
    return;
  }
  if (outcome != "done")
    throw Error(T("Дана команда не підтримується !"));
}

void PageEditor::UpdateStyle() {
  const QVariantList style = RunScript(kStyle).toList();
  if (style.size() == 3)
    emit styleChanged(style[0].toBool(), style[1].toBool(), style[2].toBool());
}

void PageEditor::Undo() {
  browser_->page()->triggerAction(QWebEnginePage::Undo);
}

void PageEditor::Redo() {
  browser_->page()->triggerAction(QWebEnginePage::Redo);
}

void PageEditor::SelectAll() {
  browser_->page()->triggerAction(QWebEnginePage::SelectAll);
}

void PageEditor::Find() {
  if (findRequested)
    findRequested();
}

void PageEditor::ApplyFontName(const std::string& name) {
  ExecuteCommand("FontName", Q(FontNameValue(name)));
}

void PageEditor::ApplyFontSize(int points) {
  ExecuteCommand("FontSize", FontSizeValue(points));
}

void PageEditor::ApplyFontColor(RgbColor colour) {
  ExecuteCommand("ForeColor", QString::fromStdString(ColorToHTML(colour)));
}

void PageEditor::ChooseFont() {
  const auto font = prompts_->ChooseFont(lastFont_);
  if (!font)
    return;
  lastFont_ = *font;
  for (const std::string& command :
       StyleCommands(font->bold, font->italic, font->underline, font->strikeOut))
    ExecuteCommand(command);
  ApplyFontName(font->name);
  ApplyFontSize(font->points);
  ApplyFontColor(font->colour);
}

namespace {
std::string Utf8(const QString& text) {
  return text.toStdString();
}
QString FromUtf8(const std::string& text) {
  return QString::fromStdString(text);
}
} // namespace

void PageEditor::InsertLink(const QString& url, const QString& name) {
  InsertHTML(FromUtf8(LinkFragment(Utf8(url), Utf8(name))));
}

void PageEditor::LinkSelection(const QString& url) {
  const QVariant text = RunScript(
      QString(Script("selected-object.js")) +
      "(function() { return qvSelectedObject() ? null : String(window.getSelection()); })()");
  if (text.isNull() || !text.isValid())
    throw Error(T("Дана команда не підтримується !"));
  // Nothing selected: the address itself is the link's text, so the link can be seen.
  const QString shown = text.toString().isEmpty() ? url : text.toString();
  InsertHTML(FromUtf8(LinkFragment(Utf8(url), Utf8(shown))));
}

void PageEditor::InsertImage(const QString& src) {
  InsertHTML(FromUtf8(ImageFragment(Utf8(src))));
}

void PageEditor::InsertSubscript(const QString& text) {
  InsertHTML(FromUtf8(SubscriptFragment(Utf8(text))));
}

void PageEditor::InsertSuperscript(const QString& text) {
  InsertHTML(FromUtf8(SuperscriptFragment(Utf8(text))));
}

void PageEditor::InsertCSymbol() {
  InsertHTML(kCopyrightFragment);
}

void PageEditor::InsertRSymbol() {
  InsertHTML(kRegisteredFragment);
}

void PageEditor::InsertTMSymbol() {
  InsertHTML(kTradeMarkFragment);
}

void PageEditor::InsertHorizontalLine() {
  InsertHTML(kHorizontalLineFragment);
}

void PageEditor::WaitAndFocus() {
  if (loading_) {
    QEventLoop loop;
    QMetaObject::Connection done =
        connect(this, &PageEditor::documentComplete, &loop, [&loop] { loop.quit(); });
    if (loading_)
      loop.exec();
    disconnect(done);
  }
  browser_->setFocus();
}

QString PageEditor::PageText(QString* charset) {
  return Serialise(false, charset);
}

QString PageEditor::PageTextWithBase() {
  return Serialise(true, nullptr);
}

QString PageEditor::Serialise(bool withBase, QString* charset) {
  const QVariantList page =
      RunScript(QString(Script("serialise.js")) + (withBase ? "(true)" : "(false)")).toList();
  if (page.size() != 2)
    throw Error(T("Відбулася помилка при збережені !"));
  if (charset)
    *charset = page[0].toString();
  return page[1].toString();
}

bool PageEditor::SaveDocument(const std::filesystem::path& path) {
  try {
    QString charset;
    const QString text = PageText(&charset);
    ReplaceFileBytes(path, EncodePage(text, charset));
    return true;
  } catch (const Error&) {
    prompts_->Warning(T("Відбулася помилка при збережені !"));
    return false;
  }
}

} // namespace quarbel

#include "page_editor.moc"
