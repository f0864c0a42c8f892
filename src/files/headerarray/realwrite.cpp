#include "files/datarecords.h"
#include "files/headerarray/hafile.h"
#include "files/headerarray/hasupport.h"
#include "files/headerarray/realarrays.h"
#include "files/headerarray/realcut.h"

namespace novek {

using namespace ha;

void SetInfo::resize_lists(int32_t n) {
  size_t k = static_cast<size_t>(n > 0 ? n : 0);
  set_names.assign(k, std::string(12, ' '));
  letters.assign(k, std::string(1, ' '));
  set_sizes.assign(k, 0);
  elad.assign(k, 0);
  first_same.assign(k, 0);
  single_names.assign(k, std::string(12, ' '));
  array_sizes.assign(k, 0);
  ddset = n;
}

namespace ha {

bool plan_pieces(const Ext7& n, int64_t k, PiecePlan& plan) {
  plan = PiecePlan{};
  int64_t total = 1;
  for (int i = 0; i < 7; ++i) {
    if (n[static_cast<size_t>(i)] < 0) return false;
    if (__builtin_mul_overflow(total, static_cast<int64_t>(n[static_cast<size_t>(i)]), &total)) return false;
  }
  plan.total = total;
  // An empty section follows the same rules: a size 0 among the dimensions
  // kept whole leaves it one piece with no values, while a size 0 after the
  // cut dimension leaves no piece at all (the dimension record alone).
  int64_t p = 1;
  plan.kdim = 7;
  for (int i = 0; i < 7; ++i) {
    int64_t q = n[static_cast<size_t>(i)] * p;
    if (q > k) {
      plan.kdim = i;
      break;
    }
    p = q;
  }
  plan.inner = p;
  if (plan.kdim == 7) {
    plan.pieces = 1;
    plan.run = 1;
    return true;
  }
  int j = plan.kdim;
  plan.run = k / p;
  int64_t runs = (n[static_cast<size_t>(j)] + plan.run - 1) / plan.run;
  int64_t after = 1;
  for (int i = j + 1; i < 7; ++i) after *= n[static_cast<size_t>(i)];
  plan.pieces = runs * after;
  return true;
}

void PieceWalk::first() {
  for (int i = 0; i < 7; ++i) {
    lo[static_cast<size_t>(i)] = 1;
    hi[static_cast<size_t>(i)] = n_[static_cast<size_t>(i)];
  }
  if (plan_.kdim < 7) {
    size_t j = static_cast<size_t>(plan_.kdim);
    hi[j] = static_cast<int32_t>(std::min<int64_t>(plan_.run, n_[j]));
    for (size_t i = j + 1; i < 7; ++i) hi[i] = 1;
  }
}

bool PieceWalk::next() {
  if (plan_.kdim >= 7) return false;
  size_t j = static_cast<size_t>(plan_.kdim);
  if (hi[j] < n_[j]) {
    lo[j] = hi[j] + 1;
    hi[j] = static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(hi[j]) + plan_.run, n_[j]));
    return true;
  }
  lo[j] = 1;
  hi[j] = static_cast<int32_t>(std::min<int64_t>(plan_.run, n_[j]));
  for (size_t i = j + 1; i < 7; ++i) {
    if (lo[i] < n_[i]) {
      lo[i] = hi[i] = lo[i] + 1;
      return true;
    }
    lo[i] = hi[i] = 1;
  }
  return false;
}

int64_t box_count(const Ext7& lo, const Ext7& hi) {
  int64_t c = 1;
  for (size_t i = 0; i < 7; ++i) c *= static_cast<int64_t>(hi[i]) - lo[i] + 1;
  return c;
}

void gather_box(std::span<const float> a, const Ext7& d, const Ext7& s, const Ext7& lo, const Ext7& hi,
                RecBuf& out) {
  for_box_runs(d, s, lo, hi, [&](int64_t off, int64_t len) {
    out.f32s(a.data() + off, static_cast<size_t>(len));
  });
}

bool scatter_box(RecView& in, std::span<float> a, const Ext7& d, const Ext7& s, const Ext7& lo, const Ext7& hi) {
  bool ok = true;
  for_box_runs(d, s, lo, hi, [&](int64_t off, int64_t len) {
    if (ok) ok = in.f32s(a.data() + off, static_cast<size_t>(len));
  });
  return ok;
}

bool section_inside(size_t size, const Ext7& d, const Ext7& s, const Ext7& n) {
  int64_t p = 1;
  for (size_t i = 0; i < 7; ++i) {
    if (d[i] < 0 || s[i] < 1 || n[i] < 0) return false;
    if (static_cast<int64_t>(s[i]) + n[i] - 1 > d[i]) return false;
    if (__builtin_mul_overflow(p, static_cast<int64_t>(d[i]), &p)) return false;
  }
  bool empty = false;
  for (size_t i = 0; i < 7; ++i) empty = empty || n[i] == 0;
  return empty || static_cast<uint64_t>(p) <= size;
}

}  // namespace ha

void WR7RM(int32_t unit, const std::string& access, const std::string& key, int32_t first_record,
           const Ext7& d, std::span<const float> array, const Ext7& s, const Ext7& n, int32_t mmrecl,
           std::string& ERRMES) {
  const char* N = "WR7RM";
  bool seq = access == "seq";
  if (!seq && access != "dir") return raise(N, "E-Unexpected access type", ERRMES);
  int32_t recno = first_record;
  int64_t k = static_cast<int64_t>(mmrecl) - (seq ? 4 : 20);
  if (k < 1) return raise_internal(N, "E-MMRECL too small", ERRMES);
  if (!section_inside(array.size(), d, s, n)) return raise_internal(N, "E-Section outside the array", ERRMES);
  PiecePlan plan;
  if (!plan_pieces(n, k, plan)) return raise_internal(N, "E-Section outside the array", ERRMES);
  int64_t r64 = 1 + (seq ? 2 : 1) * plan.pieces;
  if (r64 > INT32_MAX) return raise_internal(N, "E-Section outside the array", ERRMES);
  int32_t r = static_cast<int32_t>(r64);

  auto emit = [&](const RecBuf& b, bool reserved) {
    int32_t ios = seq ? write_record(unit, b.bytes(), reserved) : write_direct(unit, recno, b.bytes());
    if (ios != 0) {
      if (!seq) {
        WQTO1(" Writing to record number %i.", " ", recno, ERRMES);
        if (err(ERRMES)) {
          PERET(N);
          return false;
        }
      }
      write_failure(N, unit, ios, ERRMES);
      return false;
    }
    if (!seq) ++recno;
    return true;
  };

  {
    RecBuf b(64);
    if (seq) b.text(key);
    b.i32(r);
    b.i32(7);
    for (size_t i = 0; i < 7; ++i) b.i32(n[i]);
    if (!emit(b, false)) return;
  }
  if (plan.pieces == 0) return;
  PieceWalk walk(plan, n);
  walk.first();
  RecBuf vals(static_cast<size_t>(8 + 4 * (plan.kdim == 7 ? plan.total : k) + 64));
  do {
    --r;
    RecBuf ranges(72);
    if (seq) ranges.text(key);
    ranges.i32(r);
    for (size_t i = 0; i < 7; ++i) {
      ranges.i32(walk.lo[i]);
      ranges.i32(walk.hi[i]);
    }
    if (seq) {
      if (!emit(ranges, false)) return;
      --r;
      vals.bytes().clear();
      vals.text(key);
      vals.i32(r);
      // The values go to the record as they lie in the array: long runs
      // straight from it, short ones gathered first.
      int32_t ios = begin_reserved_record(unit);
      for_box_runs(d, s, walk.lo, walk.hi, [&](int64_t off, int64_t len) {
        if (ios != 0) return;
        if (len < 256) {
          vals.f32s(array.data() + off, static_cast<size_t>(len));
          return;
        }
        ios = record_data(unit, vals.bytes().data(), vals.size());
        vals.bytes().clear();
        if (ios == 0) ios = record_data(unit, array.data() + off, 4 * static_cast<size_t>(len));
      });
      if (ios == 0) ios = record_data(unit, vals.bytes().data(), vals.size());
      if (ios == 0) ios = end_record(unit);
      if (ios != 0) return write_failure(N, unit, ios, ERRMES);
      continue;
    }
    vals.bytes().swap(ranges.bytes());
    gather_box(array, d, s, walk.lo, walk.hi, vals);
    if (!emit(vals, true)) return;
  } while (walk.next());
  if (r != 1) return raise_internal(N, "E-Unexpected KREC", ERRMES);
}

void PUT7RE(int32_t unit, const std::string& header, std::span<const float> array, const Ext7& d,
            const Ext7& s, const Ext7& n, bool re, const SetInfo& info, const ElementStore& store,
            const std::string& longname, int32_t mmrecl, bool echo, std::string& ERRMES) {
  const char* N = "PUT7RE";
  std::string ln;
  CKHLN(header, longname, ln, ERRMES);
  if (err(ERRMES)) return PERET(N);
  {
    RecBuf b(4);
    b.text(header, 4);
    int32_t ios = write_record(unit, b.bytes(), false);
    if (ios != 0) return write_failure(N, unit, ios, ERRMES);
  }
  {
    RecBuf b(112);
    b.text("    ");
    b.text(re ? "RE" : "RL");
    b.text("FULL");
    b.text(ln, 70);
    b.i32(7);
    for (size_t i = 0; i < 7; ++i) b.i32(n[i]);
    int32_t ios = write_record(unit, b.bytes(), false);
    if (ios != 0) return write_failure(N, unit, ios, ERRMES);
  }
  if (re) {
    int32_t a = info.acdim;
    if (a < 0 || a > 7) return raise_internal(N, "E-Unexpected ACDIM", ERRMES);
    if (static_cast<size_t>(a) > info.set_names.size() || static_cast<size_t>(a) > info.letters.size() ||
        static_cast<size_t>(a) > info.set_sizes.size() || static_cast<size_t>(a) > info.elad.size())
      return raise_internal(N, "E-Unexpected ACDIM", ERRMES);
    if (info.trailing_check)
      for (int32_t i = a; i < 7; ++i)
        if (n[static_cast<size_t>(i)] > 1) return raise_internal(N, "E-ACDIM,ARDIM problem", ERRMES);
    std::vector<int32_t> arrays;  // arguments that get an element-name array
    std::vector<std::string> singles;
    if (info.element_names && a >= 1) {
      for (int32_t i = 0; i < a; ++i) {
        const std::string& l = info.letters[static_cast<size_t>(i)];
        char c = l.empty() ? ' ' : l[0];
        if (c == 'k') {
          bool repeat = false;
          for (int32_t prev : arrays)
            repeat = repeat || same_ignoring_case(info.set_names[static_cast<size_t>(prev)],
                                                  info.set_names[static_cast<size_t>(i)]);
          if (!repeat) arrays.push_back(i);
        } else if (c == 'e') {
          int32_t at = info.elad[static_cast<size_t>(i)];
          if (at < 1 || at > store.mmel || static_cast<size_t>(at) > store.stel.size())
            return raise_internal(N, "E-Unexpected ELAD", ERRMES);
          singles.push_back(store.stel[static_cast<size_t>(at - 1)]);
        } else if (c != 'u') {
          return raise_internal(N, std::string("E-Unexpected STELST ") + c, ERRMES);
        }
      }
    }
    RecBuf b(256);
    b.text("    ");
    b.i32(static_cast<int32_t>(arrays.size()));
    b.i32(info.trailing_check ? 1 : 0);
    b.i32(a);
    b.text(info.coefficient_name, 12);
    b.i32(info.element_names ? 1 : 0);
    for (int32_t i = 0; i < a; ++i) b.text(info.set_names[static_cast<size_t>(i)], 12);
    for (int32_t i = 0; i < a; ++i) b.text(info.letters[static_cast<size_t>(i)], 1);
    for (int32_t i = 0; i < a; ++i) b.i32(info.set_sizes[static_cast<size_t>(i)]);
    b.i32(static_cast<int32_t>(singles.size()));
    for (const std::string& e : singles) b.text(e, 12);
    int32_t ios = write_record(unit, b.bytes(), true);
    if (ios != 0) return write_failure(N, unit, ios, ERRMES);
    int32_t mmrlch = 0;
    WQBNF1("mmrlch", mmrlch, ERRMES);
    if (err(ERRMES)) return PERET(N);
    int32_t written = 0;
    for (int32_t i : arrays) {
      XMPWCB(unit, clamp_dim(store.mmel, store.stel.size()), store.stel.data(), info.elad[static_cast<size_t>(i)], n[static_cast<size_t>(i)], 12, mmrlch,
             "    ", ERRMES);
      if (err(ERRMES)) return PERET(N);
      ++written;
    }
    TSTEQI(written, static_cast<int32_t>(arrays.size()), "E 1 160", ERRMES);
    if (err(ERRMES)) return PERETM(N, ERRMES);
  }
  WR7RM(unit, "seq", "    ", 1, d, array, s, n, mmrecl, ERRMES);
  if (err(ERRMES)) return PERET(N);
  if (echo) {
    RPRWHS("w", "r", 7, n.data(), 1, header, 78, ERRMES);
    if (err(ERRMES)) return PERET(N);
  }
}

void PUT7R(int32_t unit, const std::string& header, std::span<const float> array, const Ext7& d,
           const Ext7& s, const Ext7& n, const std::string& longname, int32_t mmrecl, bool echo,
           std::string& ERRMES) {
  SetInfo none;
  ElementStore store;
  PUT7RE(unit, header, array, d, s, n, false, none, store, longname, mmrecl, echo, ERRMES);
  if (err(ERRMES)) PERET("PUT7R");
}

}  // namespace novek
