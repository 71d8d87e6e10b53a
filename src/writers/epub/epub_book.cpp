/*
 * Packs the course into an EPUB 3 package through the zip writer: the mimetype and container
 * entries, a shared stylesheet, one XHTML document per page, optional title and author documents,
 * a navigation document and the package document. Book::Write drives the steps in a fixed order.
 * It first records every page document name and, through CollectIds, the ids each text page will
 * carry, because Reference and NavigationItems check links against those sets. Pages are then
 * converted, with Reference rewriting their links and AddFile copying each referenced textbook
 * file once. The manifest, the spine and the count of undescribed pictures gathered along the way
 * feed PackageDocument, which is written last.
 */
#include "writers/epub/epub_book.h"

#include "writers/epub/epub_questions.h"

#include "text/cp1251.h"
#include "text/paths.h"
#include "text/percent_encoding.h"
#include "text/text_case.h"
#include "text/xml_text.h"
#include "writers/classic/title_page.h"
#include "writers/html_plain_text.h"
#include "writers/html_text.h"
#include "writers/modern/modern_pages.h"
#include "writers/modern/modern_textbook.h"
#include "writers/package/media_type.h"
#include "writers/textbook_text.h"
#include "xhtml/xhtml_body.h"

#include <chrono>
#include <ctime>
#include <map>
#include <optional>
#include <set>

namespace quarbel {
namespace fs = std::filesystem;

namespace {

// Every book file sits under this folder in the zip. Manifest hrefs stay relative to it because
// content.opf is stored there too.
constexpr const char* kRoot = "OEBPS/";

// The book's own look: the teacher's pages keep theirs; pictures and tables stay on the screen.
constexpr const char* kBookStyle = "img, video { max-width: 100%; height: auto; }\n"
                                   "table { border-collapse: collapse; max-width: 100%; }\n"
                                   "figure { margin: 1em 0; text-align: center; }\n"
                                   ".title-page { text-align: center; }\n"
                                   ".title-page .logo, .author-page .photo { max-width: 50%; }\n"
                                   ".document img { vertical-align: middle; }\n"
                                   "nav ol { list-style: none; }\n";

// "page3.html" gives "page3.xhtml".
std::string DocumentName(const std::string& page) {
  // A name with no dot is kept whole, so "intro" gives "intro.xhtml".
  return page.substr(0, page.rfind('.')) + ".xhtml";
}

// A manifest id from a document name: "page3.xhtml" gives "page3".
std::string DocumentId(const std::string& document) {
  return document.substr(0, document.rfind('.'));
}

// A name that every zip reader and e-reader takes: letters, digits, "._-/" only.
bool PlainName(const std::string& name) {
  // The test is byte by byte, so any non-ASCII byte, such as part of a UTF-8 Cyrillic letter,
  // fails.
  for (const char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '_' || c == '-' || c == '/';
    if (!plain)
      return false;
  }
  // An empty name and any name containing ".." also fail, so "a/../b" is refused even though each
  // of its bytes passes.
  return !name.empty() && name.find("..") == std::string::npos;
}

// One manifest entry. Properties and fallback stay empty unless a document needs them, and
// PackageDocument writes only the attributes that are not empty.
struct ManifestItem {
  std::string id;
  std::string href; // relative to the package document, not yet URI-encoded
  std::string mediaType;
  std::string properties;
  std::string fallback;
};

// Holds all the state for one package. It keeps references to the input, the nodes and the zip
// writer, so those must outlive it; WriteEpubBook uses it only as a temporary.
class Book {
public:
  Book(const GenerationInput& input, const std::vector<BookNode>& nodes, fs::path folder,
       ZipWriter& zip)
      : input_(input), nodes_(nodes), folder_(std::move(folder)), zip_(zip) {}

  void Write();

private:
  // Pass one: the ids every Word page will have, for checking links into the pages.
  void CollectIds();
  std::optional<std::string> Reference(const std::string& reference, ReferenceKind kind,
                                       const std::string& document);
  std::optional<std::string> TextbookFile(const std::string& relative);
  std::string AddFile(const std::string& relative, const std::string& mediaType);
  std::string AddBytes(const std::string& name, std::string bytes, const std::string& properties);
  std::string PageBody(const BookNode& node, const std::string& document);
  void AddDocument(const std::string& document, const std::string& title, const std::string& style,
                   const std::string& body);
  std::string Navigation(const std::vector<MenuEntry>& tree);
  void NavigationItems(const std::vector<MenuEntry>& entries, std::string& out, int depth);
  std::string PackageDocument();
  // The package's accessibility metadata, from what the book holds.
  std::string AccessibilityMetadata() const;

  const GenerationInput& input_;
  const std::vector<BookNode>& nodes_;
  fs::path folder_;
  ZipWriter& zip_;
  std::map<std::string, std::set<std::string>> ids_; // document → ids
  std::map<std::string, XhtmlSource> sources_;       // document → its Word page, read once
  std::set<std::string> documents_;                  // the book's page documents
  std::map<std::string, std::string> files_;         // textbook file → its name in the book
  std::vector<ManifestItem> manifest_;
  // Ids in reading order, one for each call to AddDocument.
  std::vector<std::string> spine_;
  std::vector<std::string> attachments_; // spine entries outside the reading order
  std::string title_;
  // Shared by AddFile and AddBytes, so the "fileN" ids of the two never collide.
  int counter_ = 0;
  // Counts empty alt attributes in converted text pages; AccessibilityMetadata reads it, so every
  // page must be converted before that runs.
  int undescribedPictures_ = 0;
};

void Book::CollectIds() {
  // This map keeps each reference unchanged, because this pass only needs the ids the conversion
  // finds; the real rewriting happens later in PageBody.
  const ReferenceMap keep = [](const std::string& reference, ReferenceKind) {
    return std::optional<std::string>(reference);
  };
  for (const BookNode& node : nodes_)
    if (!node.page.empty() && IsTextPage(node.kind)) {
      const std::string document = DocumentName(node.page);
      // try_emplace builds each source at most once. PageBody later reaches the same cached source
      // with at(), which throws if this pass has not run.
      const XhtmlSource& source =
          sources_.try_emplace(document, WithQuestionsForReading(node.body, node.questionRuns))
              .first->second;
      ids_[document] = source.Convert(keep).ids;
    }
}

// Returns the normalized, "/"-separated form of a textbook-relative path, so "img/./a.png" gives
// "img/a.png". It returns nothing for a path that is empty, absolute, starts with ".." or is not a
// regular file in the folder. The error_code overload keeps the check from throwing.
std::optional<std::string> Book::TextbookFile(const std::string& relative) {
  const fs::path inside = fs::path(relative).lexically_normal();
  if (relative.empty() || inside.is_absolute() || inside.empty() || *inside.begin() == "..")
    return std::nullopt;
  std::error_code error;
  if (!fs::is_regular_file(folder_ / inside, error))
    return std::nullopt;
  return inside.generic_string();
}

// Copies a textbook file into the book only once: a second call with the same path returns the
// first name and adds no new manifest item.
std::string Book::AddFile(const std::string& relative, const std::string& mediaType) {
  const auto known = files_.find(relative);
  if (known != files_.end())
    return known->second;
  const std::string id = "file" + std::to_string(++counter_);
  std::string name = relative;
  // A name that is not plain is replaced by the item's id, so "img/Фото 1.JPG" stored as file7
  // becomes "files/file7.jpg". The extension is kept only if the last dot comes after the last "/"
  // and the lowercased extension is itself plain.
  if (!PlainName(name)) {
    const size_t dot = relative.rfind('.');
    const std::string extension =
        dot == std::string::npos || relative.find('/', dot) != std::string::npos
            ? ""
            : LowerCaseText(relative.substr(dot));
    name = "files/" + id + (PlainName(extension) ? extension : "");
  }
  // The zip entry and the manifest href use the same name, with the href relative to OEBPS/.
  zip_.AddFile(kRoot + name, folder_ / relative);
  manifest_.push_back({id, name, mediaType, "", ""});
  files_[relative] = name;
  return name;
}

// Stores generated bytes under the name the caller gives, with no dedup, unlike AddFile; the media
// type follows from that name.
std::string Book::AddBytes(const std::string& name, std::string bytes,
                           const std::string& properties) {
  const std::string id = "file" + std::to_string(++counter_);
  zip_.AddBytes(kRoot + name, std::move(bytes));
  manifest_.push_back({id, name, MediaTypeOf(name), properties, ""});
  return name;
}

// Rewrites one reference found in the page `document` for use in the book; an empty result means
// the reference is dropped.
std::optional<std::string> Book::Reference(const std::string& reference, ReferenceKind kind,
                                           const std::string& document) {
  if (reference.empty())
    return std::nullopt;
  const std::string lower = LowerCaseText(reference);
  // Web and mail addresses stay as they are, but only in links; a picture from the web falls to
  // the next test and is refused.
  if (kind == ReferenceKind::Link && (std::string_view(lower).starts_with("http://") ||
                                      std::string_view(lower).starts_with("https://") ||
                                      std::string_view(lower).starts_with("mailto:")))
    return reference;
  if (std::string_view(lower).starts_with("javascript:") ||
      std::string_view(lower).starts_with("file:") ||
      std::string_view(lower).starts_with("data:") || lower.find("://") != std::string::npos)
    return std::nullopt;
  // The path ends at whichever of "#" or "?" comes first and is then percent-decoded. For example,
  // "page5.html?x=1#intro" gives the path "page5.html" and the fragment "intro".
  const size_t hash = reference.find('#');
  const std::string path = PercentDecoded(reference.substr(0, std::min(hash, reference.find('?'))));
  const std::string fragment = hash == std::string::npos ? "" : reference.substr(hash + 1);

  if (kind == ReferenceKind::Link) {
    // Within the page, or to another page of the book; a fragment that names nothing there
    // leads to the page itself.
    const std::string target =
        path.empty() ? document : DocumentName(std::string(FileNameOf(path)));
    // Only a bare ".html" name of a page in the book is followed (the extension in any case); a
    // path with "/", a page not in documents_ or any other extension is refused.
    if (!path.empty() && (path.find('/') != std::string::npos || !documents_.count(target) ||
                          LowerCaseText(ExtensionOf(path)) != ".html"))
      return std::nullopt;
    // From page3.xhtml, "page5.html#intro" gives "page5.xhtml#intro" when page5 has the id intro,
    // and "page5.xhtml" when it does not. A bare "#intro" gives "#intro" when the id is known and
    // is refused otherwise.
    const auto ids = ids_.find(target);
    const bool known = !fragment.empty() && ids != ids_.end() && ids->second.count(fragment);
    if (target == document)
      return known ? std::optional<std::string>("#" + fragment) : std::nullopt;
    return target + (known ? "#" + fragment : "");
  }
  // A picture of the page: kept when the e-reader can show it.
  const std::optional<std::string> file = TextbookFile(path);
  // Anything that is not a picture is refused here, and so is a picture that is not a file in the
  // folder or is not a core image type. A kept picture is copied once through AddFile and its name
  // is URI-encoded.
  if (kind != ReferenceKind::Picture || !file || !IsCoreImage(MediaTypeOf(*file)))
    return std::nullopt;
  return UriPathEncoded(AddFile(*file, MediaTypeOf(*file)));
}

// Builds the body of one page document. Text pages come from the source cached by CollectIds,
// converted with Reference; other kinds get a heading and markup that depends on their kind and on
// whether their copy exists.
std::string Book::PageBody(const BookNode& node, const std::string& document) {
  // The name shown is the file name of the course path in UTF-8, XML-escaped, so it can go
  // straight into the markup.
  const std::string name = XmlEscaped(FileNameOf(std::string(Utf8FromCp1251(node.documentPath))));
  if (IsTextPage(node.kind)) {
    std::string markup = sources_.at(document)
                             .Convert([&](const std::string& reference, ReferenceKind kind) {
                               return Reference(reference, kind, document);
                             })
                             .markup;
    // A picture of the document without a description: the book cannot claim that its text
    // alone carries everything.
    for (size_t at = markup.find(" alt=\"\""); at != std::string::npos;
         at = markup.find(" alt=\"\"", at + 1))
      ++undescribedPictures_;
    return markup;
  }
  const std::optional<std::string> copy =
      node.copy.empty() ? std::nullopt : TextbookFile(node.copy);
  const std::string heading = "<h1>" + XmlEscaped(node.title) + "</h1>\n";
  // An unlisted kind, or a copy that was never made or is missing from the folder, gives only a
  // notice paragraph and adds no file.
  if (node.kind == PageKind::Unlisted || !copy)
    return heading + "<p>Документ «" + name + "» " +
           (node.kind == PageKind::Unlisted ? "має тип, який книга не може показати."
                                            : "не знайдено під час конвертування.") +
           "</p>\n";
  const std::string mediaType = MediaTypeOf(*copy);
  // A picture the e-reader must be able to show goes inline; a picture of another type, such as
  // BMP, falls through to the attachment path.
  if (node.kind == PageKind::Image && IsCoreImage(mediaType)) {
    const std::string file = UriPathEncoded(AddFile(*copy, mediaType));
    return heading + "<figure class=\"picture\"><img src=\"" + XmlEscaped(file) + "\" alt=\"" +
           name + "\"/><figcaption>" + name + "</figcaption></figure>\n";
  }
  // A video is copied whatever its media type; the paragraph inside the video element appears only
  // where the reader cannot play it.
  if (node.kind == PageKind::Video) {
    const std::string file = UriPathEncoded(AddFile(*copy, mediaType));
    return heading + "<figure class=\"video\"><video src=\"" + XmlEscaped(file) +
           "\" controls=\"controls\"><p>Ця програма для читання не відтворює відео «" + name +
           "».</p></video><figcaption>" + name + "</figcaption></figure>\n";
  }
  // An attachment: in the book, opened from its page by the e-reader if it can.
  const std::string file = AddFile(*copy, mediaType);
  std::string icon;
  // The icon is taken from the textbook's img folder; nothing is shown for a kind with no icon
  // name, or when the file is missing or not a core image.
  const std::string iconFile = "img/" + Utf8FromCp1251(TypeIconTarget(node.kind));
  if (const auto source = TextbookFile(iconFile); source && IsCoreImage(MediaTypeOf(*source)))
    icon = "<img src=\"" + XmlEscaped(UriPathEncoded(AddFile(*source, MediaTypeOf(*source)))) +
           "\" alt=\"\" width=\"48\" height=\"48\"/> ";
  // The attachment's manifest item names this page as its fallback and joins the non-linear spine.
  // The empty-fallback test keeps a file shared by two pages from being listed twice.
  for (ManifestItem& candidate : manifest_) {
    if (candidate.href == file && candidate.fallback.empty()) {
      candidate.fallback = DocumentId(document);
      attachments_.push_back(candidate.id);
    }
  }
  return heading + "<p class=\"document\">" + icon + "<a href=\"" +
         XmlEscaped(UriPathEncoded(file)) + "\">" + name +
         "</a></p>\n<p>Документ додано до книги як вкладення; програма для " +
         "читання відкриває його за посиланням, якщо вміє.</p>\n";
}

// Wraps a body in a complete XHTML document, stores it, and appends it to the manifest and the
// spine, so the order of calls sets the reading order.
void Book::AddDocument(const std::string& document, const std::string& title,
                       const std::string& style, const std::string& body) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<!DOCTYPE html>\n"
                    "<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                    "xmlns:epub=\"http://www.idpf.org/2007/ops\" lang=\"uk\" xml:lang=\"uk\">\n"
                    "<head>\n"
                    "<title>" +
                    XmlEscaped(title) +
                    "</title>\n"
                    "<link rel=\"stylesheet\" type=\"text/css\" href=\"book.css\"/>\n";
  // The page's own rules are XML-escaped so that characters such as "<" or "&" in them keep the
  // document well-formed.
  if (!style.empty())
    out += "<style>\n" + XmlEscaped(style) + "\n</style>\n";
  out += "</head>\n<body>\n" + body + "\n</body>\n</html>\n";
  zip_.AddBytes(kRoot + document, std::move(out));
  // A page with formulas says so, for the e-reader to draw them.
  const bool mathml = body.find("<math ") != std::string::npos;
  manifest_.push_back(
      {DocumentId(document), document, "application/xhtml+xml", mathml ? "mathml" : "", ""});
  spine_.push_back(DocumentId(document));
}

// Writes one ol per level, with children indented two steps deeper inside their parent's li; an
// entry without an href becomes a span label.
void Book::NavigationItems(const std::vector<MenuEntry>& entries, std::string& out, int depth) {
  const std::string indent(2 * depth, ' ');
  out += indent + "<ol>\n";
  for (const MenuEntry& entry : entries) {
    out += indent + "  <li>";
    if (entry.href.empty()) {
      out += "<span>" + XmlEscaped(entry.title) + "</span>";
    } else {
      // An href such as "page3.html#sec" becomes "page3.xhtml#" followed by the fragment as an
      // XHTML id. The fragment is kept only if that page has the id; otherwise the link opens the
      // top of the page.
      const size_t hash = entry.href.find('#');
      const std::string document = DocumentName(entry.href.substr(0, hash));
      std::string href = document;
      if (hash != std::string::npos) {
        const std::string fragment = XhtmlIdOf(entry.href.substr(hash + 1));
        const auto ids = ids_.find(document);
        if (ids != ids_.end() && ids->second.count(fragment))
          href += "#" + fragment;
      }
      out += "<a href=\"" + XmlEscaped(href) + "\">" + XmlEscaped(entry.title) + "</a>";
    }
    if (!entry.children.empty()) {
      out += "\n";
      NavigationItems(entry.children, out, depth + 2);
      out += indent + "  ";
    }
    out += "</li>\n";
  }
  out += indent + "</ol>\n";
}

std::string Book::Navigation(const std::vector<MenuEntry>& tree) {
  std::string out = "<nav epub:type=\"toc\" role=\"doc-toc\" id=\"toc\">\n<h1>Зміст</h1>\n";
  NavigationItems(tree, out, 0);
  out += "</nav>\n";
  return out;
}

// Derives everything from the manifest and the count of undescribed pictures, so it must run after
// every file and page has been added.
std::string Book::AccessibilityMetadata() const {
  bool pictures = false, media = false, mathml = false;
  for (const ManifestItem& item : manifest_) {
    if (item.properties == "cover-image")
      continue; // the cover is the title page's logo: the title is in the text too
    // Every image, video or audio item counts, including type icons and pictures found inside
    // pages.
    pictures = pictures || item.mediaType.starts_with("image/");
    media = media || item.mediaType.starts_with("video/") || item.mediaType.starts_with("audio/");
    mathml = mathml || item.properties == "mathml";
  }
  const auto meta = [](const char* property, const std::string& value) {
    return std::string("    <meta property=\"") + property + "\">" + value + "</meta>\n";
  };
  std::string out = meta("schema:accessMode", "textual");
  if (pictures || media)
    out += meta("schema:accessMode", "visual");
  if (media)
    out += meta("schema:accessMode", "auditory");
  // The text alone carries the book when every picture has its description.
  const bool textSuffices = undescribedPictures_ == 0 && !media;
  if (textSuffices)
    out += meta("schema:accessModeSufficient", "textual");
  // With pictures or media, the combined modes are also declared sufficient. For example, a single
  // video gives the access modes textual, visual and auditory, no textual sufficiency, and an
  // unknown hazard.
  if (pictures || media)
    out +=
        meta("schema:accessModeSufficient", media ? "textual,visual,auditory" : "textual,visual");
  for (const char* feature : {"tableOfContents", "readingOrder", "structuralNavigation"})
    out += meta("schema:accessibilityFeature", feature);
  // Alternative text is claimed only when the book has pictures and every one of them has a
  // description.
  if (pictures && undescribedPictures_ == 0)
    out += meta("schema:accessibilityFeature", "alternativeText");
  if (mathml)
    out += meta("schema:accessibilityFeature", "MathML");
  // The book's own parts neither flash nor move; a teacher's video is not known.
  out += meta("schema:accessibilityHazard", media ? "unknown" : "none");
  // The summary gains one clause for each feature found and ends with a full stop.
  std::string summary = "Книга має зміст, заголовки й послідовний порядок читання";
  if (mathml)
    summary += "; формули записано як MathML";
  if (pictures)
    summary += undescribedPictures_ == 0 ? "; кожне зображення має опис"
                                         : "; деякі зображення не мають опису";
  if (media)
    summary += "; відео не має текстової альтернативи";
  out += meta("schema:accessibilitySummary", summary + ".");
  // Conformance is claimed in exactly the case where text alone suffices.
  if (textSuffices)
    out += meta("dcterms:conformsTo", "EPUB Accessibility 1.1 - WCAG 2.1 Level AA");
  return out;
}

// Writes content.opf: the metadata, the manifest in insertion order, then the spine with the
// reading documents first and the attachments last, marked non-linear.
std::string Book::PackageDocument() {
  std::string creator;
  if (input_.authorPage) {
    // The creator is the surname, first name and patronymic joined by single spaces, with empty
    // parts skipped.
    for (const int field : {Surname, FirstName, Patronymic}) {
      const std::string part = PlainTextOfHtml(
          Utf8FromCp1251(TypedTextAsHtml(input_.author.texts[static_cast<size_t>(field)])));
      if (!part.empty())
        creator += (creator.empty() ? "" : " ") + part;
    }
  }
  // The modified value is the current UTC time to the second, in the year-month-dayThh:mm:ssZ
  // form; gmtime_r is the POSIX reentrant call.
  const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char modified[32];
  std::strftime(modified, sizeof modified, "%Y-%m-%dT%H:%M:%SZ", &utc);

  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<package xmlns=\"http://www.idpf.org/2007/opf\" version=\"3.0\" "
                    "unique-identifier=\"book-id\" xml:lang=\"uk\">\n"
                    "  <metadata xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                    "    <dc:identifier id=\"book-id\">urn:uuid:" +
                    PackageUuid(input_.outputFolder, title_) +
                    "</dc:identifier>\n"
                    "    <dc:title>" +
                    XmlEscaped(title_) + "</dc:title>\n";
  if (!creator.empty())
    out += "    <dc:creator>" + XmlEscaped(creator) + "</dc:creator>\n";
  // The title page's authors, one to a line, are the book's contributors.
  if (input_.titlePage) {
    // Each line of the authors text becomes one contributor, and a line that reduces to empty
    // plain text is skipped.
    for (const std::string& line : SplitLines(input_.title.texts[Authors])) {
      const std::string contributor = PlainTextOfHtml(Utf8FromCp1251(TypedTextAsHtml(line)));
      if (!contributor.empty())
        out += "    <dc:contributor>" + XmlEscaped(contributor) + "</dc:contributor>\n";
    }
  }
  out += "    <dc:language>uk</dc:language>\n"
         "    <meta property=\"dcterms:modified\">" +
         std::string(modified) + "</meta>\n";
  out += AccessibilityMetadata();
  // The cover meta names the logo item, present only when the title page had a logo that can be
  // shown.
  for (const ManifestItem& item : manifest_)
    if (item.properties == "cover-image")
      out += "    <meta name=\"cover\" content=\"" + item.id + "\"/>\n";
  out += "  </metadata>\n  <manifest>\n";
  for (const ManifestItem& item : manifest_) {
    out += "    <item id=\"" + item.id + "\" href=\"" + XmlEscaped(UriPathEncoded(item.href)) +
           "\" media-type=\"" + item.mediaType + "\"";
    if (!item.properties.empty())
      out += " properties=\"" + item.properties + "\"";
    if (!item.fallback.empty())
      out += " fallback=\"" + item.fallback + "\"";
    out += "/>\n";
  }
  out += "  </manifest>\n  <spine>\n";
  for (const std::string& id : spine_)
    out += "    <itemref idref=\"" + id + "\"/>\n";
  for (const std::string& id : attachments_)
    out += "    <itemref idref=\"" + id + "\" linear=\"no\"/>\n";
  out += "  </spine>\n</package>\n";
  return out;
}

// The order here matters. The mimetype entry comes first, as EPUB requires of the zip. documents_
// and ids_ are filled before any page is converted. Pages come before the nav and the package
// document, which read the manifest and the counts filled along the way.
void Book::Write() {
  title_ = Utf8FromCp1251WithReferences(ModernCourseTitle(input_));
  zip_.AddBytes("mimetype", "application/epub+zip", true);
  zip_.AddBytes("META-INF/container.xml",
                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                "<container version=\"1.0\" "
                "xmlns=\"urn:oasis:names:tc:opendocument:xmlns:container\">\n"
                "  <rootfiles>\n"
                "    <rootfile full-path=\"OEBPS/content.opf\" "
                "media-type=\"application/oebps-package+xml\"/>\n"
                "  </rootfiles>\n"
                "</container>\n");
  // The stylesheet takes an ordinary "fileN" id, like any other added file.
  AddBytes("book.css", kBookStyle, "");

  for (const BookNode& node : nodes_)
    if (!node.page.empty())
      documents_.insert(DocumentName(node.page));
  CollectIds();

  // Stores a record's chosen picture as "img/" plus the name plus its lowercased extension, and
  // returns the book name; it returns an empty string when there is no picture or its type is not
  // a core image.
  const auto pictureOf = [&](const RecordValue& record, const char* name,
                             const char* properties) -> std::string {
    const RecordPicture* picture = ChosenPicture(record);
    if (!picture)
      return "";
    const std::string file = std::string("img/") + name + LowerCaseText(picture->extension);
    if (!IsCoreImage(MediaTypeOf(file)))
      return ""; // a BMP: no e-reader has to show it
    return AddBytes(file, picture->bytes, properties);
  };
  // Converts record markup for the title or author page; only picture references under "img/"
  // survive, which matches where pictureOf writes.
  const auto recordPage = [&](const std::string& document, const std::string& title,
                              const std::string& markup1251) {
    const std::string body =
        XhtmlBodyOf(
            Utf8FromCp1251(markup1251),
            [&](const std::string& reference, ReferenceKind kind) -> std::optional<std::string> {
              if (kind == ReferenceKind::Picture && std::string_view(reference).starts_with("img/"))
                return reference;
              return std::nullopt;
            })
            .markup;
    AddDocument(document, title, "", body);
  };

  std::vector<MenuEntry> tree;
  if (input_.titlePage) {
    const std::string logo = pictureOf(input_.title, "logo", "cover-image");
    recordPage("title.xhtml", title_, ModernTitleBody(input_.title, logo));
    // Tree entries use .html names like the pages do; NavigationItems turns "title.html" into
    // "title.xhtml".
    tree.push_back({"Титульна сторінка", "title.html", {}});
  }
  // Headings have no page and get no document; they appear only in the navigation tree.
  for (const BookNode& node : nodes_) {
    if (node.page.empty())
      continue;
    const std::string document = DocumentName(node.page);
    std::string style;
    if (!node.style.empty()) {
      // The page's own style section without its tags and comment marks.
      const size_t open = node.style.find('>');
      const size_t close = node.style.rfind("</");
      if (open != std::string::npos && close != std::string::npos && close > open)
        style = node.style.substr(open + 1, close - open - 1);
      for (const char* mark : {"<!--", "-->"})
        for (size_t at; (at = style.find(mark)) != std::string::npos;)
          style.erase(at, std::string(mark).size());
    }
    AddDocument(document, node.title, style, PageBody(node, document));
  }
  // Contents entries of text pages go under their page, and PageTree has already dropped empty
  // headings.
  for (const MenuEntry& entry : PageTree(nodes_, true))
    tree.push_back(entry);
  if (input_.authorPage) {
    const std::string photo = pictureOf(input_.author, "photo", "");
    recordPage("author.xhtml", "Інформація про автора", ModernAuthorBody(input_.author, photo));
    tree.push_back({"Інформація про автора", "author.html", {}});
  }

  std::string nav = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<!DOCTYPE html>\n"
                    "<html xmlns=\"http://www.w3.org/1999/xhtml\" "
                    "xmlns:epub=\"http://www.idpf.org/2007/ops\" lang=\"uk\" xml:lang=\"uk\">\n"
                    "<head>\n<title>Зміст</title>\n"
                    "<link rel=\"stylesheet\" type=\"text/css\" href=\"book.css\"/>\n"
                    "</head>\n<body>\n" +
                    Navigation(tree) + "</body>\n</html>\n";
  zip_.AddBytes(std::string(kRoot) + "nav.xhtml", std::move(nav));
  // The nav goes into the manifest with the nav property but not into the spine.
  manifest_.push_back({"nav", "nav.xhtml", "application/xhtml+xml", "nav", ""});
  // Written last, after the nav item, so the manifest it lists is complete.
  zip_.AddBytes(std::string(kRoot) + "content.opf", PackageDocument());
}

} // namespace

void WriteEpubBook(const GenerationInput& input, const std::vector<BookNode>& nodes,
                   const fs::path& folder, ZipWriter& zip) {
  // A fresh Book for each call, so no ids, files or counts carry over from one package to the
  // next.
  Book(input, nodes, folder, zip).Write();
}

} // namespace quarbel
