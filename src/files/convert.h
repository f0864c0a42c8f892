// Binary files of the other record framing.
//
// Programs of the family built with the count-framed format write each
// record as a 4-byte count, the data and the count again, with no marker
// byte. When an old binary file is opened, it is tested for the other
// framing and, when allowed, copied record by record into a temporary copy
// in this program's framing, which the run then reads instead; the file
// itself is never changed. Temporary copies are named TEMP + "/" + "w" +
// day number (3 digits) + counter (4 digits) + tail, and are deleted when
// the program ends, and by a stop from outside (a copy is marked as a file
// a stop deletes from the instant it exists until it is deleted). A copy
// is whole or refused: one the file system does not take whole (a full
// disk, the file-size limit) stops the run naming TEMP, the copy and the
// system's reason, and is deleted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace novek {

// Read codes of the copy engine: test or copy, length- or count-framed.
inline constexpr std::string_view kTestLengthFramed = "tlf";
inline constexpr std::string_view kCopyLengthFramed = "clf";
inline constexpr std::string_view kTestCountFramed = "tcf";
inline constexpr std::string_view kCopyCountFramed = "ccf";
// Write codes: length-framed, count-framed, or no output ("   ").
inline constexpr std::string_view kWriteLengthFramed = "wlf";
inline constexpr std::string_view kWriteCountFramed = "wcf";
inline constexpr std::string_view kWriteNothing = "   ";

// Decides whether an old binary file must be converted before it is
// opened, and converts it; OPENNAME receives the name to open (the
// temporary copy when CONVERTED is 1).
void WQCVBF(std::string_view NAME, int32_t& CONVERTED, std::string& OPENNAME, std::string& ERRMES);

// Sets STATUS to 21 when the file is count-framed (and this program writes
// length-framed files), 22 in the reverse case; leaves it alone otherwise.
void WQRTLTBF(std::string_view NAME, int32_t& STATUS, std::string& ERRMES);

// Tests one file and, when it is in the other framing, converts it to a
// temporary copy (with a note when NOTE is nonzero).
void WQRTLCVB(std::string_view NAME, int32_t NOTE, int32_t& CONVERTED, std::string& OPENNAME,
              std::string& ERRMES);

// The copy engine: tests (read code "t..", first record only) or copies
// ("c..") a file between framings. An output whose name WQRTLTMN took is
// written into the file made then. DONE 1 when it ran to its end; WELLFORMED
// 1 when the input fits the framing read (for a test: its first record is
// 4 bytes long). A file with no record at all is empty, not well-formed in
// a test.
void WQTCXC(std::string_view RDFLTP, std::string_view INNAME, std::string_view WRFLTP, std::string_view OUTNAME,
            int32_t QUIET, int32_t& DONE, int32_t& WELLFORMED, std::string& ERRMES);

// Reads and decodes one length-framed prefix from a raw unit: L the data
// length, NM1 the prefix bytes less one; EOFFLAG 1 (L and NM1 -1) when the
// file ends where the prefix would begin.
void GET_RL(int32_t UNIT, int32_t QUIET, int32_t& L, int32_t& NM1, int32_t& EOFFLAG, std::string& ERRMES);

// Writes VALUE in its smallest size class as a prefix (ACTION "s", low byte
// first) or trailer ("e", high byte first) to a raw unit; EXTRA the bytes
// beyond the first.
void WR_LSE(int32_t UNIT, std::string_view ACTION, int64_t VALUE, int32_t& EXTRA, std::string& ERRMES);

// Takes a free name for a temporary copy in the temporary directory: its
// file is made, where none of the name exists, and kept open and locked
// until the copy engine writes the copy into it, so that runs sharing the
// folder never take one name twice (a name another run makes first is
// passed over for the next).
void WQRTLTMN(std::string_view TAIL, std::string& NAME, std::string& ERRMES);

// True when NAME is the name of a temporary copy made in this run. Such a
// name is as long as the folder TEMP names makes it: it is stored whole
// wherever the run keeps it.
bool is_temporary_copy(std::string_view NAME);

}  // namespace novek
