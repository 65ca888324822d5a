// Where each host writes the finished document for scripts: standard
// output, as UTF-8 whatever the console or code page.
#ifndef MORVELIN_PLATFORM_HOSTED_DOCUMENT_OUTPUT_H
#define MORVELIN_PLATFORM_HOSTED_DOCUMENT_OUTPUT_H

#include <string>

// `text` is valid UTF-8 with LF line ends.
void write_document_output(const std::string& text);

#endif
