// A folder the command line named, walked as the drive that stands for it.
// The walk and the platform's queries name the drive's paths ("M:\OLD");
// this is the one place that turns them into the folder's ("M:\GAMES\OLD").
#ifndef MORVELIN_PLATFORM_WINDOWS_FOLDER_DRIVE_H
#define MORVELIN_PLATFORM_WINDOWS_FOLDER_DRIVE_H

#include <string>

// From now on `drive` (0-based) stands for `folder`: a full path, as
// GetFullPathNameW gives it, without the separator that ends it but for a
// root's ("C:\").
void set_folder_drive(unsigned drive, const std::wstring& folder);

// Whether `drive` stands for a folder.
bool drive_is_folder(unsigned drive);

// The host folder that is `drive`'s root, with the separator that ends it:
// "X:\" for a drive of its own.
std::wstring walked_root(unsigned drive);

// `path`, a full path of the host, in the form that Windows neither cuts
// at MAX_PATH nor trims of a name's trailing dot or blank: "\\?\M:\GAMES",
// "\\?\UNC\server\share".
std::wstring long_path(const std::wstring& path);

// The walk's `path` ("X:\..." in UTF-8) as the host path it reads, in the
// long form.
std::wstring host_path_of_walk_path(const std::string& path);

#endif
