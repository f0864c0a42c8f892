#include "files/datarecords.h"
#include "files/filefault.h"
#include "files/headerarray/hasupport.h"
#include "files/headerarray/realarrays.h"
#include "files/headerarray/realcut.h"

namespace novek {

using namespace ha;

namespace {

// Reading of one array's data records: the dimension record, then the
// pieces, each into the box of the section it names.
struct PieceReader {
  const char* name;
  int32_t unit;
  bool seq;
  const std::string& key;
  int32_t recno;

  // Reads one record (at most max bytes); on failure reports it and
  // returns false.
  bool read(Bytes& rec, size_t max, std::string& ERRMES) {
    int32_t ios = seq ? read_record(unit, rec, max) : read_direct(unit, recno, rec, max);
    if (ios != 0) {
      if (ios > 0 && !seq) {
        // The record number goes with the read-error lines.
        WQTO2(R"(\n  **STOP since error during read from unit number %i.)", R"(\n     (IOSTAT value is %i.))", " ",
              " ", unit, ios, ERRMES);
        if (err(ERRMES)) {
          PERET(name);
          return false;
        }
        WQTO1(" Reading record number %i.", " ", recno, ERRMES);
        if (err(ERRMES)) {
          PERET(name);
          return false;
        }
        name_unit_file(unit, ios);
        raise(name, "E--READ ERROR", ERRMES);
        return false;
      }
      read_failure(name, unit, ios, ERRMES);
      return false;
    }
    if (!seq) ++recno;
    return true;
  }

  // The key at the head of a sequential record.
  bool key_ok(RecView& v, std::string& ERRMES) {
    if (!seq) return true;
    std::string got = v.text(key.size());
    if (v.short_read()) {
      read_failure(name, unit, kShort, ERRMES);
      return false;
    }
    if (got != key) {
      raise_damaged(name, unit, "a record of a real array of it does not begin with the array's key", "E-Expected blanks not found", ERRMES);
      return false;
    }
    return true;
  }

  // The dimension record: the seven sizes.
  bool dimensions(int32_t& r, Ext7& n, std::string& ERRMES) {
    Bytes rec;
    if (!read(rec, (seq ? key.size() : 0) + 36, ERRMES)) return false;
    RecView v(rec);
    if (!key_ok(v, ERRMES)) return false;
    r = v.i32();
    int32_t ndim = v.i32();
    if (v.short_read()) {
      read_failure(name, unit, kShort, ERRMES);
      return false;
    }
    if (ndim < 1 || ndim > 7) {
      damaged_unit_file(unit, "a real array of it has " + std::to_string(ndim) + " dimensions");
      raise(name, "E-DIM out of range", ERRMES);
      return false;
    }
    n.fill(1);
    for (int32_t i = 0; i < ndim; ++i) n[static_cast<size_t>(i)] = v.i32();
    if (v.short_read()) {
      read_failure(name, unit, kShort, ERRMES);
      return false;
    }
    if (ndim != 7) {
      ndimfound = ndim;
      return true;
    }
    ndimfound = 7;
    for (size_t i = 0; i < 7; ++i) {
      TSTLEI(0, n[i], "E 3 360", ERRMES);
      if (err(ERRMES)) {
        PERETM(name, ERRMES);
        return false;
      }
    }
    int64_t total = 0;
    if (!extent_product(n.data(), 7, total)) {
      raise(name, "E-Array size too large", ERRMES);
      return false;
    }
    return true;
  }
  int32_t ndimfound = 7;

  // The pieces after a dimension record with counter r, stored into the
  // section at s of the array of extents d; n are the sizes found.
  bool pieces(int32_t r, const Ext7& n, std::span<float> a, const Ext7& d, const Ext7& s, std::string& ERRMES) {
    int64_t total = 1;
    for (size_t i = 0; i < 7; ++i) total *= n[i];
    int64_t stored = 0;
    Bytes rec;
    auto counter = [&](RecView& v) {
      int32_t got = v.i32();
      if (v.short_read()) {
        read_failure(name, unit, kShort, ERRMES);
        return false;
      }
      if (got != r - 1) {
        damaged_unit_file(unit, "the records of a real array of it are not numbered as they must be");
        raise(name, "E-NREC not as expected", ERRMES);
        return false;
      }
      r = got;
      return true;
    };
    while (r >= 2) {
      // The index ranges of the piece (on a direct-access file the values
      // follow in the same record).
      Bytes head;
      if (!read(head, seq ? key.size() + 60 : SIZE_MAX, ERRMES)) return false;
      RecView hv(head);
      if (!key_ok(hv, ERRMES) || !counter(hv)) return false;
      Ext7 lo{}, hi{};
      for (size_t i = 0; i < 7; ++i) {
        lo[i] = hv.i32();
        hi[i] = hv.i32();
      }
      if (hv.short_read()) {
        read_failure(name, unit, kShort, ERRMES);
        return false;
      }
      // A damaged file may name ranges outside the sizes: nothing is
      // stored outside the section.
      for (size_t i = 0; i < 7; ++i) {
        if (lo[i] < 1 || hi[i] > n[i] || static_cast<int64_t>(hi[i]) < static_cast<int64_t>(lo[i]) - 1) {
          WQTO1(R"(\n \%\% A piece of the real array on unit %i lies outside its sizes.)", " ", unit, ERRMES);
          if (err(ERRMES)) {
            PERET(name);
            return false;
          }
          name_unit_file(unit, 0);
          raise(name, "E-Piece outside the array", ERRMES);
          return false;
        }
      }
      int64_t count = box_count(lo, hi);
      if (seq) {
        if (r < 2) break;  // the counter ended on an index-range record
        // The values record, read straight into the array.
        int64_t length = 0;
        int32_t ios = begin_read(unit, length);
        if (ios != 0) {
          read_failure(name, unit, ios, ERRMES);
          return false;
        }
        unsigned char lead[204];
        ios = read_data(unit, lead, key.size() + 4);
        if (ios != 0) {
          end_read(unit);
          read_failure(name, unit, ios, ERRMES);
          return false;
        }
        RecView lv(lead, key.size() + 4);
        if (!key_ok(lv, ERRMES) || !counter(lv)) {
          end_read(unit);
          return false;
        }
        for_box_runs(d, s, lo, hi, [&](int64_t off, int64_t len) {
          if (ios == 0) ios = read_data(unit, a.data() + off, 4 * static_cast<size_t>(len));
        });
        int32_t ends = end_read(unit);
        if (ios == 0) ios = ends;
        if (ios != 0) {
          read_failure(name, unit, ios, ERRMES);
          return false;
        }
      } else if (!scatter_box(hv, a, d, s, lo, hi)) {
        read_failure(name, unit, kShort, ERRMES);
        return false;
      }
      stored += count;
    }
    if (stored != total) {
      WQTO2(R"(\n \%\% The pieces of the real array on unit %i hold %i values)", R"(\n    but its sizes ask for a different number.)",
            " ", " ", unit, static_cast<int32_t>(stored > INT32_MAX ? INT32_MAX : stored), ERRMES);
      if (err(ERRMES)) {
        PERET(name);
        return false;
      }
      name_unit_file(unit, 0);
      raise(name, "E-Pieces do not fill the array", ERRMES);
      return false;
    }
    return true;
  }
};

std::string seven(const Ext7& v) {
  std::string t;
  for (int32_t x : v) {
    std::string d = std::to_string(x);
    if (d.size() < 7) t += std::string(7 - d.size(), ' ');
    t += d;
  }
  return t;
}

}  // namespace

void RD7RM(int32_t unit, const std::string& access, const std::string& key, int32_t first_record,
           const Ext7& d, std::span<float> array, const Ext7& s, Ext7& n, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "RD7RM";
  bool seq = access == "seq";
  if (!seq && access != "dir") return raise(N, "E-Unexpected access type", ERRMES);
  if (seq && key.size() > 200) return raise_internal(N, "E-Blanks too long", ERRMES);
  PieceReader rd{N, unit, seq, key, first_record};
  int32_t r = 0;
  Ext7 found{};
  if (!rd.dimensions(r, found, ERRMES)) return;
  if (rd.ndimfound != 7) return raise_damaged(N, unit, "a real array of it has " + std::to_string(rd.ndimfound) + " dimensions, not 7", "E-Unexpected value of DIM", ERRMES);
  n = found;
  bool room = true;
  for (size_t i = 0; i < 7; ++i) room = room && static_cast<int64_t>(s[i]) + n[i] - 1 <= d[i] && s[i] >= 1;
  if (!room || !section_inside(array.size(), d, s, n)) {
    WQTO(R"(\n Not enough room in array to read data.)", ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1(" Start at positions: %t.", seven(s), 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1(" Data size is: %t.", seven(n), 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1(" Array size is: %t.", seven(d), 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    name_unit_file(unit, 0);
    return raise(N, "E-Not enough room in array", ERRMES);
  }
  rd.pieces(r, n, array, d, s, ERRMES);
}

void RD7RB1(int32_t unit, const std::string& key, int32_t dim, std::span<float> buffer, int32_t start,
            Ext7& n, std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "RD7RB1";
  if (key.size() > 200) return raise_internal(N, "E-Blanks too long", ERRMES);
  PieceReader rd{N, unit, true, key, 1};
  int32_t r = 0;
  Ext7 found{};
  if (!rd.dimensions(r, found, ERRMES)) return;
  if (rd.ndimfound != 7) {
    // No writer of this program makes such arrays; reading one would leave
    // the caller without data, so it is refused.
    WQTO1(R"(\n \%\% Unable to read the real array on unit %i: it is stored with)", " ", unit, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1("    %i dimensions. Not yet implemented.", " ", rd.ndimfound, ERRMES);
    if (err(ERRMES)) return PERET(N);
    name_unit_file(unit, 0);
    return raise(N, "E-Not yet implemented", ERRMES);
  }
  n = found;
  int64_t total = 1;
  for (size_t i = 0; i < 7; ++i) total *= n[i];
  if (start < 1 || total + start - 1 > dim || static_cast<uint64_t>(dim) > buffer.size()) {
    WQTO(R"(\n Not enough room in array to read data.)", ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1(" Start at position %i.", " ", start, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1(" Data size is: %t", seven(n), 0, ERRMES);
    if (err(ERRMES)) return PERET(N);
    WQTO1(" Array size is %i.", " ", dim, ERRMES);
    if (err(ERRMES)) return PERET(N);
    name_unit_file(unit, 0);
    return raise(N, "E-Not enough room in array", ERRMES);
  }
  // The buffer from start on holds the array as a section of itself.
  Ext7 one;
  one.fill(1);
  rd.pieces(r, n, buffer.subspan(static_cast<size_t>(start - 1), static_cast<size_t>(total)), n, one, ERRMES);
}

void RDHSE(int32_t unit, const Ext7& expected, const std::string& mode, SetInfo& info, ElementStore& store,
           std::string& ERRMES) {
  ReadingUnit reading(unit);
  const char* N = "RDHSE";
  if (mode == "t") {
    Bytes rec;
    int32_t ios = read_record(unit, rec, 8);
    if (ios == 0 && rec.size() < 8) ios = kShort;
    if (ios != 0) return read_failure(N, unit, ios, ERRMES);
    RecView v(rec);
    v.text(4);
    info.name_arrays = v.i32();
    return;
  }
  if (mode == "b") {
    if (info.name_arrays >= 1) {
      std::string keybuf = "    ";
      SKARB(unit, info.name_arrays, "    ", keybuf, ERRMES);
      if (err(ERRMES)) return PERET(N);
    }
    return;
  }
  if (mode != "T" && mode != "B") return raise_internal(N, "E-Unexpected HMTORD", ERRMES);
  if (info.ddset < 7) return raise_internal(N, "E-DDSET problem", ERRMES);
  if (info.set_names.size() < static_cast<size_t>(info.ddset)) info.resize_lists(info.ddset);
  size_t dd = static_cast<size_t>(info.ddset);
  if (mode == "T") {
    Bytes rec;
    int32_t ios = read_record(unit, rec, 36 + 17 * 7 + 12 * 7);
    if (ios != 0) return read_failure(N, unit, ios, ERRMES);
    RecView v(rec);
    v.text(4);
    int32_t narr = v.i32();
    bool trailing = v.flag();
    int32_t a = v.i32();
    std::string coef = v.text(12);
    bool names = v.flag();
    if (v.short_read()) return read_failure(N, unit, kShort, ERRMES);
    if (a < 0 || a > 7) return raise_damaged(N, unit, "the set information of an array of it has " + std::to_string(a) + " arguments", "E-ACDIM problem", ERRMES);
    std::vector<std::string> sets(static_cast<size_t>(a)), lets(static_cast<size_t>(a));
    std::vector<int32_t> sizes(static_cast<size_t>(a));
    for (auto& x : sets) x = v.text(12);
    for (auto& x : lets) x = v.text(1);
    for (auto& x : sizes) x = v.i32();
    int32_t e = v.i32();
    if (v.short_read()) return read_failure(N, unit, kShort, ERRMES);
    if (e < 0 || e > 7) return raise_damaged(N, unit, "the set information of an array of it has " + std::to_string(e) + " single elements", "E-NELTRD problem ", ERRMES);
    std::vector<std::string> singles(static_cast<size_t>(e));
    for (auto& x : singles) x = v.text(12);
    if (v.short_read()) return read_failure(N, unit, kShort, ERRMES);
    info.name_arrays = narr;
    info.trailing_check = trailing;
    info.acdim = a;
    info.coefficient_name = coef;
    info.element_names = names;
    info.neltrd = e;
    for (size_t i = 0; i < dd; ++i) {
      bool in = i < static_cast<size_t>(a);
      info.set_names[i] = in ? sets[i] : std::string(12, ' ');
      info.letters[i] = in ? lets[i] : std::string(1, ' ');
      if (in)
        info.set_sizes[i] = sizes[i];
      else if (names)
        info.set_sizes[i] = 0;
      info.single_names[i] = i < static_cast<size_t>(e) ? singles[i] : std::string(12, ' ');
    }
  }
  // The walk over the arguments.
  bool b = mode == "B";
  int32_t count_e = 0;
  if (info.element_names) {
    int32_t used = 0;
    int32_t a = info.acdim;
    if (b) info.arrays_read = 0;
    for (int32_t i = 0; i < a; ++i) {
      size_t ii = static_cast<size_t>(i);
      info.first_same[ii] = i + 1;
      char c = info.letters[ii].empty() ? ' ' : info.letters[ii][0];
      if (c == 'k') {
        int32_t dsame = -1;
        for (int32_t j = 0; j < i && dsame < 0; ++j) {
          char cj = info.letters[static_cast<size_t>(j)].empty() ? ' ' : info.letters[static_cast<size_t>(j)][0];
          if (cj == 'k' && same_ignoring_case(info.set_names[static_cast<size_t>(j)], info.set_names[ii])) dsame = j;
        }
        int32_t size = 0;
        if (dsame < 0) {
          size = expected[ii];
          if (b) {
            if (info.arrays_read >= info.name_arrays) {
              // More sets with element names than arrays on the file: stop
              // before reading the values as names.
              TSTEQI(info.arrays_read + 1, info.name_arrays, "E 1 160", ERRMES);
              return PERETM(N, ERRMES);
            }
            info.elad[ii] = used + 1;
            int32_t nread = 0;
            std::string keybuf = "    ";
            XMRCBD(unit, clamp_dim(store.mmel, store.stel.size()), store.mmel_name, store.stel.data(), used + 1, 12,
                   nread, "    ", keybuf, ERRMES);
            if (err(ERRMES)) return PERET(N);
            if (static_cast<size_t>(info.arrays_read) < info.array_sizes.size())
              info.array_sizes[static_cast<size_t>(info.arrays_read)] = nread;
            ++info.arrays_read;
            size = nread;
          }
          used += size;
        } else {
          if (b) {
            info.elad[ii] = info.elad[static_cast<size_t>(dsame)];
            info.first_same[ii] = dsame + 1;
          }
          size = expected[static_cast<size_t>(dsame)];
        }
        if (size != expected[ii])
          return raise_damaged(N, unit, "the element names of a set of it do not match the set's size", "E-Size problem", ERRMES);
      } else if (c == 'e') {
        ++count_e;
        ++used;
        if (b) {
          int32_t need = used;
          int32_t cap = store.mmel < static_cast<int32_t>(store.stel.size()) ? store.mmel
                                                                              : static_cast<int32_t>(store.stel.size());
          INCPAR(need, cap, store.mmel_name, ERRMES);
          if (err(ERRMES)) return PERET(N);
          if (count_e > info.neltrd || static_cast<size_t>(count_e) > info.single_names.size()) {
            TSTEQI(info.neltrd, count_e, "E 1 170", ERRMES);
            return PERETM(N, ERRMES);
          }
          std::string& slot = store.stel[static_cast<size_t>(used - 1)];
          const std::string& nm = info.single_names[static_cast<size_t>(count_e - 1)];
          if (slot.size() < 12) slot.resize(12, ' ');
          slot.replace(0, 12, nm.substr(0, 12));
          info.elad[ii] = used;
        }
      } else if (c == 'u') {
        if (b) info.elad[ii] = 0;
      } else {
        return raise_damaged(N, unit, "the set information of an array of it is not readable", std::string("E-Unexpected RDELST ") + c, ERRMES);
      }
    }
    for (size_t i = static_cast<size_t>(a); i < dd; ++i) info.first_same[i] = 0;
    if (!b)
      info.tpstel = used;
    else if (used != info.tpstel)
      return raise_damaged(N, unit, "the element names of an array of it do not match their count", "E-TPSTEL problem", ERRMES);
  } else if (b) {
    info.arrays_read = 0;
  }
  if (b) {
    TSTEQI(info.arrays_read, info.name_arrays, "E 1 160", ERRMES);
    if (err(ERRMES)) return PERETM(N, ERRMES);
    TSTEQI(info.neltrd, count_e, "E 1 170", ERRMES);
    if (err(ERRMES)) return PERETM(N, ERRMES);
  }
}

void RDHSET(int32_t unit, const Ext7& expected, bool want, SetInfo& info, std::string& ERRMES) {
  ReadingUnit reading(unit);
  ElementStore own;
  own.stel.assign(1, std::string(12, ' '));
  own.mmel = 1;
  own.mmel_name = "MMEL";
  RDHSE(unit, expected, want ? "T" : "t", info, own, ERRMES);
  if (err(ERRMES)) PERET("RDHSET");
}

void RDHSEB(int32_t unit, const Ext7& expected, bool want, SetInfo& info, ElementStore& store,
            std::string& ERRMES) {
  ReadingUnit reading(unit);
  RDHSE(unit, expected, want ? "B" : "b", info, store, ERRMES);
  if (err(ERRMES)) PERET("RDHSEB");
}

void RDHASE(int32_t unit, const Ext7& expected, bool want, SetInfo& info, ElementStore& store,
            std::string& ERRMES) {
  ReadingUnit reading(unit);
  RDHSET(unit, expected, want, info, ERRMES);
  if (err(ERRMES)) return PERET("RDHASE");
  RDHSEB(unit, expected, want, info, store, ERRMES);
  if (err(ERRMES)) return PERET("RDHASE");
}

}  // namespace novek
