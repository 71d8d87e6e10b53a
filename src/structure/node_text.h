#pragma once

#include <string>
#include <string_view>

// The text of a node says what the node is. A document node's text is
// title + " [ " + full path + " ]": a text that ends in " ]" and holds a " [ " before it, split
// at the last " [ ". Any other text is an item (a heading), brackets and all: "Розділ
// [чернетка]" is a heading, and "Рис. [1] схема [ /a.png ]" the document "/a.png" titled
// "Рис. [1] схема".
namespace quarbel {

std::string ComposeDocumentText(std::string_view title, std::string_view path);

bool IsDocumentText(std::string_view text);

// The path of a document text, or "" for an item.
std::string PathFromNodeText(std::string_view text);

// The title of a document text, or the whole text of an item.
std::string TitleFromNodeText(std::string_view text);

// Where a document text's " [ path ]" begins (the text's size for an item).
size_t PathPartOfNodeText(std::string_view text);

// The title under which a file enters the structure: its file name without the last
// extension ("Тема.нова.pdf" gives "Тема.нова"); a name that is all extension or has none
// stays whole. "[" and "]" become "(" and ")", so that the node text keeps one "[", the
// one before its path.
std::string TitleFromPath(std::string_view path);

} // namespace quarbel
