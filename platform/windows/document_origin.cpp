// A Windows drive is its letter, and the root says all there is; a folder
// the command line named is named too.

#include "../../platform/document.h"

#include <string>

#include "drive_letters.h"
#include "folder_drive.h"

void document_drive_origin(uint8_t letter) {
  const unsigned drive = (unsigned)(letter - 'A');
  if (!drive_is_folder(drive)) return;
  // The document shows each of the walk's paths under the folder as the
  // folder's own (shown_walk_path), so the folder is given as the walk
  // names it: its drive, with the separator of a root ("C:\"), where the
  // folder's own path, which may begin with the same letter, would be
  // shown under itself a second time.
  std::string folder = std::string(1, (char)letter) + ':';
  const std::wstring root = walked_root(drive);
  if (root.size() >= 2 && root[root.size() - 2] == L':') folder += '\\';
  document_text("directory", folder.c_str());
}
