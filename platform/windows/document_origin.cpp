// A Windows drive is its letter, and the root says all there is; a folder
// the command line named is named too.

#include "../../platform/document.h"

#include <string>

#include "drive_letters.h"
#include "folder_drive.h"
#include "text_conversion.h"

void document_drive_origin(uint8_t letter) {
  const unsigned drive = (unsigned)(letter - 'A');
  if (!drive_is_folder(drive)) return;
  // The folder without the separator that ends it, but for a root's ("C:\").
  std::wstring folder = walked_root(drive);
  if (folder.size() > 3 && folder.back() == L'\\') folder.pop_back();
  document_text("directory", utf8_from_utf16(folder.data(), folder.size()).c_str());
}
