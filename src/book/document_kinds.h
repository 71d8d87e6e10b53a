#pragma once

// The kinds of document a course holds, each once: what its page is, what the document chooser
// calls it, and the extensions that make it.

#include "book/page_kind.h"

#include <string>
#include <vector>

namespace quarbel {

struct DocumentKind {
  PageKind kind;
  const char* caption; // UTF-8, as the chooser shows it
  // Upper-case with the dot, the way the teacher's files usually spell them.
  std::vector<const char*> extensions;
  // Patterns the chooser offers besides the upper- and lower-case ones ("*.DjVu").
  std::vector<const char*> otherPatterns;
};

// In the chooser's order.
const std::vector<DocumentKind>& DocumentKinds();

// The document chooser's filters (UTF-8): one per kind, then every kind at once, separated
// by ";;".
std::string DocumentChooserFilters();

} // namespace quarbel
