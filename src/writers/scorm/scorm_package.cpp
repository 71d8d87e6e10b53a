/*
 * Builds a SCORM 1.2 package around a finished textbook folder. Items writes the menu tree
 * recursively as nested manifest items. ScormQuestionsOf turns the question blocks a page shows
 * into interaction ids and correct-response patterns. ScormManifest and ScormLaunchPage render the
 * manifest and the launch page from a ScormCourse. WriteScormPackage zips the folder's files, then
 * adds the generated launch page and the embedded script, and adds the manifest last, because the
 * manifest must list every file including those two.
 */
#include "writers/scorm/scorm_package.h"

#include "resources/embedded_files.h"
#include "text/json_text.h"
#include "text/xml_text.h"
#include "writers/textbook_folder.h"

#include <algorithm>

namespace quarbel {
namespace fs = std::filesystem;

namespace {

constexpr const char* kLaunchPage = "scorm.html";
constexpr const char* kLaunchScript = "quarbel-scorm.js";

void Items(const std::vector<MenuEntry>& entries, int depth, int& counter, std::string& out) {
  // Depth 1 gives 8 spaces, one level inside the 6-space textbook item. `counter` is shared
  // through the recursion, so the items are numbered item-1, item-2, … in document order and never
  // repeat.
  const std::string indent(2 * depth + 6, ' ');
  for (const MenuEntry& entry : entries) {
    out += indent + "<item identifier=\"item-" + std::to_string(++counter) + "\">\n";
    out += indent + "  <title>" + XmlEscaped(entry.title) + "</title>\n";
    Items(entry.children, depth + 1, counter, out);
    out += indent + "</item>\n";
  }
}

// An option's identifier in a choice's responses: "a" for the first, "b" for the second…
std::string ChoiceLetter(size_t index) {
  // 0 gives "a" and 25 gives "z"; from 26 on, the index itself is written as digits.
  return index < 26 ? std::string(1, static_cast<char>('a' + index)) : std::to_string(index);
}

// At most 255 bytes of UTF-8 text, cut between characters.
std::string Within255(const std::string& text) {
  if (text.size() <= 255)
    return text;
  size_t end = 255;
  // Steps back over UTF-8 continuation bytes so the cut falls at the start of a character. For
  // example, if a two-byte letter fills bytes 254–255, text[255] is a continuation byte, `end`
  // becomes 254, and 254 bytes are kept.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
    --end;
  return text.substr(0, end);
}

} // namespace

std::vector<ScormQuestion> ScormQuestionsOf(const std::string& page,
                                            const std::vector<std::vector<Question>>& blocks) {
  std::vector<ScormQuestion> questions;
  for (size_t b = 0; b < blocks.size(); ++b) {
    for (size_t q = 0; q < blocks[b].size(); ++q) {
      const Question& question = blocks[b][q];
      ScormQuestion scorm;
      // The ids the page gives its questions.
      scorm.id = page + "#quarbel-q" + std::to_string(b + 1) + "-" + std::to_string(q + 1);
      switch (question.kind) {
      case QuestionKind::TrueFalse:
        scorm.type = "true-false";
        scorm.pattern = question.truth ? "t" : "f";
        break;
      case QuestionKind::ShortAnswer:
        scorm.type = "fill-in";
        // Only the first accepted answer becomes the pattern. A question with no answers gets an
        // empty pattern.
        scorm.pattern = question.answers.empty() ? "" : Within255(question.answers.front());
        break;
      // Covers single and multiple choice, e.g. correct {0, 2} gives "a,c".
      default:
        scorm.type = "choice";
        for (const size_t index : question.correct)
          scorm.pattern += (scorm.pattern.empty() ? "" : ",") + ChoiceLetter(index);
      }
      questions.push_back(std::move(scorm));
    }
  }
  return questions;
}

std::string ScormManifest(const ScormCourse& course, const std::vector<std::string>& files) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<manifest identifier=\"" +
      XmlEscaped(course.identifier) +
      "\" version=\"1\"\n"
      "    xmlns=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2\"\n"
      "    xmlns:adlcp=\"http://www.adlnet.org/xsd/adlcp_rootv1p2\"\n"
      "    xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"\n"
      "    xsi:schemaLocation=\"http://www.imsproject.org/xsd/imscp_rootv1p1p2 "
      "imscp_rootv1p1p2.xsd http://www.imsglobal.org/xsd/imsmd_rootv1p2p1 imsmd_rootv1p2p1.xsd "
      "http://www.adlnet.org/xsd/adlcp_rootv1p2 adlcp_rootv1p2.xsd\">\n"
      "  <metadata>\n"
      "    <schema>ADL SCORM</schema>\n"
      "    <schemaversion>1.2</schemaversion>\n"
      "  </metadata>\n"
      "  <organizations default=\"course\">\n"
      "    <organization identifier=\"course\">\n"
      "      <title>" +
      XmlEscaped(course.title) +
      "</title>\n"
      "      <item identifier=\"textbook\" identifierref=\"textbook-files\" isvisible=\"true\">\n"
      "        <title>" +
      XmlEscaped(course.title) + "</title>\n";
  int counter = 0;
  Items(course.tree, 1, counter, out);
  // The mastery score is written only when there are questions, just as the launch page carries
  // "mastery" only then.
  if (!course.questions.empty())
    out += "        <adlcp:masteryscore>" + std::to_string(course.masteryScore) +
           "</adlcp:masteryscore>\n";
  out += "      </item>\n"
         "    </organization>\n"
         "  </organizations>\n"
         "  <resources>\n"
         "    <resource identifier=\"textbook-files\" type=\"webcontent\" "
         "adlcp:scormtype=\"sco\" href=\"" +
         std::string(kLaunchPage) + "\">\n";
  for (const std::string& file : files)
    out += "      <file href=\"" + XmlEscaped(UriPathEncoded(file)) + "\"/>\n";
  out += "    </resource>\n"
         "  </resources>\n"
         "</manifest>\n";
  return out;
}

std::string ScormLaunchPage(const ScormCourse& course) {
  std::string pages = "[";
  for (size_t i = 0; i < course.pages.size(); ++i)
    pages += (i ? "," : "") + JsonUtf8String(course.pages[i]);
  pages += "]";
  // The questions only where there are some: a textbook without keeps its launch page.
  std::string questions;
  if (!course.questions.empty()) {
    // Appended inside the same object after "pages". For example, with masteryScore 80 it adds
    // ,"mastery":80,"questions":[{"id":…,"type":…,"pattern":…}].
    questions = ",\"mastery\":" + std::to_string(course.masteryScore) + ",\"questions\":[";
    for (size_t i = 0; i < course.questions.size(); ++i) {
      const ScormQuestion& question = course.questions[i];
      questions += std::string(i ? "," : "") + "{\"id\":" + JsonUtf8String(question.id) +
                   ",\"type\":" + JsonUtf8String(question.type) +
                   ",\"pattern\":" + JsonUtf8String(question.pattern) + "}";
    }
    questions += "]";
  }
  // The classic layout names the frame "mainFrame" for the script; other layouts pass null.
  const bool classic = course.layout == TextbookLayout::Classic;
  const std::string start = "index.html";
  return "<!DOCTYPE html>\n"
         "<html lang=\"uk\">\n"
         "<head>\n"
         "<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<title>" +
         XmlEscaped(course.title) +
         "</title>\n"
         "<style>html,body{margin:0;height:100%;overflow:hidden}"
         "iframe{display:block;border:0;width:100%;height:100%}</style>\n"
         "<script>window.QUARBEL_SCORM = {\"start\":" +
         JsonUtf8String(start) + ",\"frame\":" + (classic ? "\"mainFrame\"" : "null") +
         ",\"pages\":" + pages + questions +
         "};</script>\n"
         "<script src=\"" +
         kLaunchScript +
         "\"></script>\n"
         "</head>\n"
         "<body>\n"
         "<iframe id=\"textbook\" title=\"" +
         XmlEscaped(course.title) +
         "\"></iframe>\n"
         "</body>\n"
         "</html>\n";
}

std::vector<std::string> TextbookFiles(const fs::path& folder) {
  std::vector<std::string> files;
  for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator();
       ++it) {
    if (it->is_directory())
      continue;
    const std::string relative = it->path().lexically_relative(folder).generic_string();
    // The relative path must match the list's name exactly, so only the file of that name at that
    // exact path is left out.
    if (relative != kTextbookFileList)
      files.push_back(relative);
  }
  std::sort(files.begin(), files.end());
  return files;
}

void WriteScormPackage(const ScormCourse& course, const fs::path& folder, ZipWriter& zip) {
  std::vector<std::string> files = TextbookFiles(folder);
  for (const std::string& file : files)
    zip.AddFile(file, folder / file);
  zip.AddBytes(kLaunchPage, ScormLaunchPage(course));
  zip.AddBytes(kLaunchScript, std::string(EmbeddedFile(kLaunchScript)));
  // The launch page and script are added to the list only after the folder's files are zipped, so
  // they are not read from disk. They are then sorted in with the rest, so the manifest lists
  // them.
  files.push_back(kLaunchPage);
  files.push_back(kLaunchScript);
  std::sort(files.begin(), files.end());
  zip.AddBytes("imsmanifest.xml", ScormManifest(course, files));
}

} // namespace quarbel
