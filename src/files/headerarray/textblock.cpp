/*
 * Copies a block of text lines between a binary file and a text file, a direct-access file or a
 * second binary file. WQDT4B checks its arguments, then either measures the source in one pass and
 * writes the block in a second, or finds a block by its header and copies its lines out. The small
 * record helpers report a failure in ERRMES and return false, so their caller has only to return.
 * Direct-access records go through a pair of routines held in one shared place, which must be
 * installed before an action that needs them is run.
 */
#include "files/headerarray/textblock.h"

#include "files/filefault.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/hasupport.h"
#include "host/hostfile.h"
#include "runctl/errors.h"

namespace novek {

namespace {
// Being a static local, the pair is built on first use, so it can be set or read at any point of
// start-up. Until it is replaced, both entries report an internal error rather than being null.
DirectRecords& installed_records() {
  static DirectRecords r{
      [](int32_t, int32_t, std::string&, std::string& E) {
        internal_error("KLGTRC", "E-Direct records not registered", E);
      },
      [](int32_t, int32_t, const std::string&, std::string& E) {
        internal_error("KLPTRC", "E-Direct records not registered", E);
      },
  };
  return r;
}
}  // namespace

void set_direct_records(const DirectRecords& records) { installed_records() = records; }

const DirectRecords& direct_records() { return installed_records(); }


using namespace ha;

namespace {

constexpr int32_t kMmline = 256;

int32_t trimmed_length(const std::string& s) {
  size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return static_cast<int32_t>(n);
}

bool put_record(const char* N, int32_t unit, const RecBuf& b, std::string& ERRMES) {
  int32_t ios = write_record(unit, b.bytes(), false);
  if (ios != 0) {
    write_failure(N, unit, ios, ERRMES);
    return false;
  }
  return true;
}

// A record shorter than want counts as a failed read, so after a true result the caller may use
// the first want bytes without a check of its own.
bool get_record(const char* N, int32_t unit, Bytes& rec, size_t want, std::string& ERRMES) {
  int32_t ios = read_record(unit, rec, want);
  if (ios == 0 && rec.size() < want) ios = kShort;
  if (ios != 0) {
    read_failed(unit, ios, ERRMES);
    PERETM(N, ERRMES);
    return false;
  }
  return true;
}

// The header record has 4 bytes and the size record 12: four blanks and two 4-byte integers. If
// the first write fails the second is not tried.
bool block_heads(const char* N, int32_t unit, const std::string& header, int32_t n, int32_t w, std::string& ERRMES) {
  RecBuf h(4);
  h.text(header, 4);
  RecBuf s(12);
  s.text("    ");
  s.i32(n);
  s.i32(w);
  return put_record(N, unit, h, ERRMES) && put_record(N, unit, s, ERRMES);
}

bool line_record(const char* N, int32_t unit, const std::string& line, int32_t w, std::string& ERRMES) {
  RecBuf b(static_cast<size_t>(4 + w));
  b.text("    ");
  b.text(line, static_cast<size_t>(w));
  return put_record(N, unit, b, ERRMES);
}

// The size record of a block: the line count and the line length.
bool size_record(const char* N, int32_t unit, int32_t& n, int32_t& w, std::string& ERRMES) {
  Bytes rec;
  if (!get_record(N, unit, rec, 12, ERRMES)) return false;
  RecView v(rec);
  v.text(4);
  n = v.i32();
  w = v.i32();
  // Both values come from the file and go on to set a loop count and a record length, so negative
  // ones are refused here.
  if (n < 0 || w < 0) {
    WQTO2(R"(\n \%\% The text block on unit %i is damaged:)", R"( it has %i lines.)", " ", " ", unit, n, ERRMES);
    if (err(ERRMES)) {
      PERET(N);
      return false;
    }
    raise(N, "E-Damaged text block", ERRMES);
    return false;
  }
  return true;
}

}  // namespace

void WQDT4B(const std::string& action, int32_t unit_a, int32_t unit_b, int32_t maxl, const std::string& header,
            int32_t& found, int32_t& nrec, std::string& ERRMES) {
  const char* N = "WQDT4B";
  bool dto4b = action == "dto4b", tto4b = action == "tto4b", btod = action == "4btod", btot = action == "4btot",
       btob = action == "4bto4b";
  if (!dto4b && !tto4b && !btod && !btot && !btob) return raise_internal(N, "E-Unexpected ACTION", ERRMES);
  // Only the two direct-access actions use maxl, and for them it must lie between 1 and 256.
  if ((dto4b || btod) && maxl > kMmline) return raise_internal(N, "E-MMLINE is too small", ERRMES);
  if ((dto4b || btod) && maxl < 1) return raise_internal(N, "E-LLDAF,MAXL problem", ERRMES);
  if (header.size() != 4) return raise_internal(N, "E-HEADER problem", ERRMES);

  if (dto4b || tto4b) {
    // Pass 1: the line length; pass 2: the block.
    int32_t w = 1;
    std::string line;
    if (dto4b) {
      for (int32_t k = 1; k <= nrec; ++k) {
        // The line is refilled to maxl blanks before each read because its length stands for the
        // record length.
        line.assign(static_cast<size_t>(maxl), ' ');
        direct_records().KLGTRC(unit_a, k, line, ERRMES);
        if (err(ERRMES)) return PERET(N);
        w = std::max(w, trimmed_length(line));
      }
    } else {
      WQREW(unit_a, ERRMES);
      if (err(ERRMES)) return PERET(N);
      nrec = 0;
      for (;;) {
        int ios = host::read_line(unit_a, line);
        if (ios < 0) break;
        if (ios > 0) {
          read_failed(unit_a, ios, ERRMES);
          return PERETM(N, ERRMES);
        }
        if (line.size() > static_cast<size_t>(kMmline)) line.resize(kMmline);
        // Lines of 3, 0 and 12 characters give w = 12. As w starts at 1, a text that is empty or
        // all blank is stored with width 1.
        w = std::max(w, trimmed_length(line));
        ++nrec;
      }
      WQREW(unit_a, ERRMES);
      if (err(ERRMES)) return PERET(N);
    }
    // The size record stands before the lines, which is why the count and width had to be found in
    // a pass of their own.
    if (!block_heads(N, unit_b, header, nrec, w, ERRMES)) return;
    for (int32_t k = 1; k <= nrec; ++k) {
      if (dto4b) {
        line.assign(static_cast<size_t>(maxl), ' ');
        direct_records().KLGTRC(unit_a, k, line, ERRMES);
        if (err(ERRMES)) return PERET(N);
      } else {
        int ios = host::read_line(unit_a, line);
        // End of file is a failure here, unlike in the first pass, because nrec lines have already
        // been promised in the size record.
        if (ios != 0) {
          read_failed(unit_a, ios, ERRMES);
          return PERETM(N, ERRMES);
        }
      }
      if (!line_record(N, unit_b, line, w, ERRMES)) return;
    }
    return;
  }

  int32_t src = btob ? unit_a : unit_b;
  if (btob) {
    WQREW(src, ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
  PSFILS(src, header, found, ERRMES);
  if (err(ERRMES)) return PERET(N);
  // A missing block is no error: the caller learns of it from found, and nrec keeps its value.
  if (found == 0) return;
  int32_t n = 0, w = 0;
  if (!size_record(N, src, n, w, ERRMES)) return;
  nrec = n;
  // A block too wide for the records is refused rather than cut, so the resize further down can
  // only add blanks: with w = 60 and maxl = 80 it adds 20.
  if (btod && w > maxl) return raise_internal(N, "E-LLDAF,MAXL problem", ERRMES);
  if (w > kMmline) return raise_internal(N, "E-MMLINE is too small", ERRMES);
  if (btob && !block_heads(N, unit_b, header, n, w, ERRMES)) return;
  Bytes rec;
  for (int32_t k = 1; k <= n; ++k) {
    if (!get_record(N, src, rec, static_cast<size_t>(4 + w), ERRMES)) return;
    // The text starts after the four leading blanks; get_record has made sure that 4 + w bytes are
    // there.
    std::string line(reinterpret_cast<const char*>(rec.data()) + 4, static_cast<size_t>(w));
    if (btob) {
      if (!line_record(N, unit_b, line, w, ERRMES)) return;
    } else if (btod) {
      line.resize(static_cast<size_t>(maxl), ' ');
      direct_records().KLPTRC(unit_a, k, line, ERRMES);
      if (err(ERRMES)) return PERET(N);
    } else {
      line.resize(static_cast<size_t>(trimmed_length(line)));
      int ios = host::write_line(unit_a, line);
      if (ios != 0) return write_failure(N, unit_a, ios, ERRMES);
    }
  }
}

}  // namespace novek
