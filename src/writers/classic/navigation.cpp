#include "writers/classic/navigation.h"

#include "book/page_names.h"
#include "text/cp1251.h"

namespace quarbel {

void AddPageNavigation(const TextbookFolder& folder, int count, OutputEncoding encoding,
                       const std::string& previousExtension, const std::string& forwardExtension) {
  // The arrows say where they lead, for a pupil who hears the page rather than sees it.
  const auto link = [](int page, const std::string& icon, const char* says) {
    return "<A Href = \"" + PageName(page) + "\"><IMG SRC=\"img/" + icon + "\" Alt=\"" +
           Cp1251FromUtf8(says) + "\"></A>";
  };
  for (int i = 1; i <= count; ++i) {
    const std::string name = PageName(i);
    Lines lines = SplitLines(folder.ReadText(name, encoding));
    size_t body = lines.size();
    for (size_t k = lines.size(); k-- > 0;) {
      if (lines[k] == "</body>") {
        body = k;
        break;
      }
    }
    if (body == lines.size())
      continue;
    std::string links;
    if (i > 1)
      links += link(i - 1, "previous" + previousExtension, "Попередня сторінка");
    if (i < count)
      links += link(i + 1, "forward" + forwardExtension, "Наступна сторінка");
    // Before the line that precedes "</body>" (at the very top when "</body>" is the first line).
    const size_t at = body == 0 ? 0 : body - 1;
    lines.insert(lines.begin() + static_cast<long>(at), {"<P Align=Center>", links});
    folder.WriteText(name, JoinLines(lines), encoding);
  }
}

} // namespace quarbel
