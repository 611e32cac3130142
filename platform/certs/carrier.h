#pragma once

// A key carrier is a folder that holds secret keys, each in a file of its own, beside a marker file that makes the
// folder a carrier. Files are recognised by what they hold, not by their names, so a carrier copied onto a token
// under the names 0001, 0002, ... stays one. Every path here is a stored path (cp866, either separator), and
// relative paths are the caller's to make absolute.
//
// Two spellings are special: "a:" (also "a:/", "a:\" and "a:\SUB") is the floppy, a configured folder, and a token
// path, "etoken:\NNNN\..." (platform/token/token_path.h), lies on the token in a reader, where files have four-digit
// names. A token is read and written only after a login with its PIN, which the PIN source gives.

#include "platform/certs/code.h"
#include "platform/token/token_path.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::certs {

struct CarrierFolders {
    /// What "a:" means. Empty: the variable DESK_FLOPPY_FOLDER, else "FLOPPY" in the installation's folder.
    std::string floppy;
    /// Where earlier versions kept the floppy of every installation. Empty: "FLOPPY" in the program folder.
    std::string sharedFloppy;
};

/// For the whole process; tests and the settings of an installation call it before any carrier is used.
void setCarrierFolders(const CarrierFolders& folders);

/// The folder of the installation in use, whose "FLOPPY" the floppy is when no folder is named for it, so that two
/// installations never share a floppy's keys. Empty, or never set: the folder that relative paths start from. Earlier
/// the floppy was "FLOPPY" in the program folder, for every installation alike: what lies there is still found while
/// the installation's own floppy holds nothing of that name (a carrier, while its own holds no carrier there), and a
/// carrier made anew goes into the installation's.
void setInstallationFolder(std::string_view folder);

/// The PIN of the token in the reader, as typed (cp1251, as the token takes it), or nothing when the user cancelled.
/// It may be called on any thread that uses a token.
using TokenPinSource = std::function<std::optional<std::string>()>;

/// For the whole process. Without a source every login to a token is Cancelled.
void setTokenPinSource(TokenPinSource source);

/// A PIN that the token took is kept, and asked again only when refused or after this.
void forgetTokenPins();

/// The folder a carrier path stands for, with a trailing separator. A token path stays one, since a token has no
/// folder on the disk; TokenAbsent when no reader holds a token or the path names no place on one. An empty path
/// gives NoCarrier.
[[nodiscard]] Outcome<std::string> carrierFolder(std::string_view carrierPath);

/// Every folder where the keys of a carrier path may lie, the one carrierFolder() gives first. The floppy stands for
/// two: the installation's own folder and the one that every installation once shared, where a signature's registered
/// key may have stayed while another signature made its carrier in the own one; each is given when it holds a
/// carrier. Keys are then told apart by what opens them or what they sign for (keys.h), never by which folder exists.
[[nodiscard]] Outcome<std::vector<std::string>> carrierFolders(std::string_view carrierPath);

/// Every file or folder a path may stand for, the one mappedPath() gives first: for the floppy also the other of its
/// two folders (see carrierFolders()) where it holds that name.
[[nodiscard]] Outcome<std::vector<std::string>> mappedPaths(std::string_view path);

/// Where a write to a path goes: on the floppy always the installation's own folder, never the shared one that
/// reading falls back to; any other path as mappedPath() gives it.
[[nodiscard]] Outcome<std::string> writtenPath(std::string_view path);

/// The folder a carrier is made or copied into, as carrierFolder() but for writing (see writtenPath()).
[[nodiscard]] Outcome<std::string> writtenCarrierFolder(std::string_view carrierPath);

/// Any path, a file's too, with the floppy turned into its folder and token paths checked as above; other paths stay
/// as they are.
[[nodiscard]] Outcome<std::string> mappedPath(std::string_view path);

using platform::token::isTokenPath;

/// Only "a:" with nothing, a separator, or a folder after it; "abc" and "a:x" are ordinary paths.
[[nodiscard]] bool isFloppyPath(std::string_view carrierPath);

/// Whether a reader holds a token, for a token path that names a place on one; no PIN is asked. False for any
/// other path.
[[nodiscard]] bool tokenPresent(std::string_view tokenPath);

/// Makes the folder a carrier with an identity of its own, creating it with its parents. CarrierExists when carrier
/// files are there and overwrite is false; with overwrite the carrier's own files go, and every other file of the
/// folder stays. A carrier that the floppy finds in the program folder's "FLOPPY" is never removed: with overwrite the
/// new one goes into the installation's floppy, and stands for "a:" from then on.
[[nodiscard]] Code createCarrier(std::string_view carrierPath, bool overwrite);

/// Ok when the path holds a carrier; NoCarrier for a missing folder, an empty one, or one with no carrier files.
[[nodiscard]] Code checkCarrier(std::string_view carrierPath);

/// Copies every key of a carrier to a carrier path of any kind (the floppy's own folder for "a:", see writtenPath()),
/// which becomes a carrier with an identity of its own. CarrierExists, with nothing written, when the target holds a
/// key that the source does not (keysInTheWay()); an earlier copy of the same keys is replaced as a whole. On a token
/// the copies are named 0001, 0002, ... in the order of the source names; in a folder they keep their names. Other
/// files of the source stay behind, and those of the target stay. The target must differ from the source.
[[nodiscard]] Code copyCarrier(std::string_view fromPath, std::string_view toPath);

/// What tells this carrier from every other, its copies included, whatever medium it is in. A carrier made before
/// carriers had one is given one now.
[[nodiscard]] Outcome<std::string> carrierIdentity(std::string_view carrierPath);

/// Copies one file into a carrier path. On a token it takes the first free name of 0001, 0002, ..., in a folder
/// its own name; the stored path of the copy comes back.
[[nodiscard]] Outcome<std::string> copyFileToCarrier(std::string_view file, std::string_view carrierPath);

/// The file of a token or a folder by its number: "0001" for 1, as tokens name their files.
[[nodiscard]] std::string zeroPad4(int number);

}  // namespace platform::certs
