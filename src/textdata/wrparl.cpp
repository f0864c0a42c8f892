// The heading-line formatter: numbered substitutions and left, centred and
// right-aligned groups in 200-column templates.
#include <algorithm>

#include "textdata/printing.h"
#include "textdata/tdutil.h"
#include "runctl/errors.h"

namespace novek {

namespace {

// Template lines are padded to this length and the buffers have the same length, so column c sits
// at index c - 1 in both.
constexpr int kCols = 200;

// One nesting level of a line, gathering text from a region of the template into its own buffer.
// Level 1 is the line itself. A group opens the next level and, once its region is scanned or its
// buffer is full, is laid into the buffer of the level that opened it.
struct Depth {
  std::string buf = std::string(kCols, ' ');
  int end = 0;     // characters placed so far
  int limit = 0;   // last column that may be filled
  int rs = 1, re = kCols;  // region of the template (1-based, inclusive)
  int sp = 0;      // scan position: the next character is sp + 1
  char letter = ' ';
};

// Column (1-based) of the first occurrence of code in [from, to], or 0.
int find_code(const std::string& t, const char* code, int from, int to) {
  const int n = static_cast<int>(std::char_traits<char>::length(code));
  // The whole code must lie inside the range, so a code cut by the end of a region is not found.
  // Columns start at 1, which leaves 0 free to mean "none".
  for (int p = from; p + n - 1 <= to; ++p)
    if (t.compare(static_cast<size_t>(p - 1), static_cast<size_t>(n), code) == 0) return p;
  return 0;
}

}  // namespace

// Builds and writes the chosen template lines one at a time. A line number outside the block or a
// failed write ends the call with ERRMES set; lines already written stay written.
void WRPARL(int32_t unit, std::span<const std::string> lines, int32_t first, int32_t last,
            std::span<const std::string> texts, int32_t count,
            std::span<const int32_t> lengths, int32_t width, std::string& ERRMES) {
  static const char* me = "WRPARL";
  for (int32_t ln = first; ln <= last; ++ln) {
    if (ln < 1 || static_cast<size_t>(ln) > lines.size()) {
      ERRMES = "E-Line number outside the block";
      return internal_error(me, ERRMES);
    }
    const std::string tpl = pad(lines[static_cast<size_t>(ln - 1)], kCols);
    const int lastnb = std::max<int>(1, static_cast<int>(sig_len(tpl)));
    const int W = std::clamp(width, 1, kCols);
    // Indices 1 to 4 are the levels in use; index 0 stays idle.
    Depth st[5];
    int depth = 1;
    // Only width - 1 columns are written: a limit at the full width would
    // cut the last character of every right-aligned group.
    const int lim = std::max(W - 1, 0);
    st[1].limit = lim;
    // Appends template columns from..stop to the depth's buffer.
    auto copy = [&](Depth& d, int from, int stop) {
      // A region that reaches column 200 may end in padding, which would use up the limit, so
      // copying stops at the last nonblank column.
      if (stop == kCols) stop = std::max(lastnb, from);
      for (int c = from; c <= stop && d.end < d.limit; ++c)
        d.buf[static_cast<size_t>(d.end++)] = tpl[static_cast<size_t>(c - 1)];
    };
    auto append = [&](Depth& d, const std::string& s, int n) {
      for (int i = 0; i < n && i < static_cast<int>(s.size()) && d.end < d.limit; ++i)
        d.buf[static_cast<size_t>(d.end++)] = s[static_cast<size_t>(i)];
    };
    bool stop_line = false;
    while (!stop_line) {
      Depth& d = st[depth];
      if (d.sp < d.re && d.end < d.limit) {
        const int from = d.sp + 1;
        int p = 0;
        char kind = 0;
        // The rest of the region is searched for %L( first, then %C(, then %R(, and for a plain
        // percent sign only if no opener is found.
        for (const char* code : {"%L(", "%C(", "%R("}) {
          p = find_code(tpl, code, from, d.re);
          if (p) {
            kind = code[1];
            break;
          }
        }
        if (!p) p = find_code(tpl, "%", from, d.re);
        if (!p) {
          copy(d, from, d.re);
          d.sp = d.re;
          continue;
        }
        if (kind) {
          // Level 4 is the last entry of st, so an opener met here is copied as ordinary text.
          if (depth == 4) {
            copy(d, from, p + 2);
            d.sp = p + 2;
            continue;
          }
          // The shortest group is a three-character opener and a three-character closer, ending at
          // p + 5; with less room the rest is plain text.
          if (p + 5 > d.re) {
            copy(d, from, d.re);
            d.sp = d.re;
            continue;
          }
          const char closer[4] = {'%', kind, ')', 0};
          int q = find_code(tpl, closer, p + 3, d.re);
          if (!q) {
            copy(d, from, p + 2);
            d.sp = p + 2;
            continue;
          }
          copy(d, from, p - 1);
          // The parent resumes after the closer. With "%R(ab%R)" at column 1, q is 6, the group's
          // region is 4 to 5 and the parent's sp becomes 8.
          d.sp = q + 2;
          if (q == p + 3) continue;  // an empty group leaves nothing
          Depth& g = st[depth + 1];
          g = Depth{};
          g.limit = lim;
          g.rs = p + 3;
          g.re = q - 1;
          g.sp = p + 2;
          g.letter = kind;
          ++depth;
          continue;
        }
        // A substitution code, or a plain "%".
        if (p == d.re) {
          copy(d, from, d.re);
          d.sp = d.re;
          continue;
        }
        if (tpl[static_cast<size_t>(p)] == ' ') {
          copy(d, from, p + 1);
          d.sp = p + 1;
          continue;
        }
        // The code runs to the next blank or the end of the region, and e ends on its last column.
        // For "%12 x" at column 1, e is 3, num is "12" and the blank is kept as text.
        int e = p + 1;
        while (e + 1 <= d.re && tpl[static_cast<size_t>(e)] != ' ') ++e;
        std::string num = tpl.substr(static_cast<size_t>(p), static_cast<size_t>(e - p));
        int32_t n = 0;
        bool ok = parse_int(num, n) || (num.size() > 1 && num[0] == '+' &&
                                        parse_int(num.substr(1), n));
        if (ok && n >= 1 && n <= count && static_cast<size_t>(n) <= texts.size()) {
          copy(d, from, p - 1);
          // A text without a length counts as length 0 and leaves nothing in the line.
          int len = static_cast<size_t>(n) <= lengths.size() ? lengths[static_cast<size_t>(n - 1)]
                                                              : 0;
          if (len > 0) append(d, texts[static_cast<size_t>(n - 1)], len);
          d.sp = e;
        } else {
          // Not a usable number: the percent sign is kept as text and scanning goes on right
          // behind it.
          copy(d, from, p);
          d.sp = p;
        }
        continue;
      }
      // This depth is finished.
      if (depth == 1) break;
      Depth& g = st[depth];
      Depth& up = st[depth - 1];
      const int n = g.end;
      if (g.letter == 'L') {
        for (int i = 0; i < n && up.end < up.limit; ++i)
          up.buf[static_cast<size_t>(up.end++)] = g.buf[static_cast<size_t>(i)];
      } else if (g.letter == 'C') {
        // Centring uses the full width, not the room left in the parent: with W 80 and 10
        // characters the group fills columns 36 to 45. The parent's end does not move.
        int h = std::max(0, (W - n) / 2);
        for (int i = 0; i < n && h + i < kCols; ++i)
          up.buf[static_cast<size_t>(h + i)] = g.buf[static_cast<size_t>(i)];
      } else if (g.letter == 'R') {
        // With a limit of 79 and 10 characters, s is 70 and the limit drops to 69, so a later
        // right-hand group lands to the left of this one. If the parent's text is in the way, s
        // moves right and the group loses its tail.
        int s = std::max(up.end + 1, up.limit - n + 1);
        if (s < up.limit) {
          for (int c = s; c <= up.limit; ++c)
            up.buf[static_cast<size_t>(c - 1)] = g.buf[static_cast<size_t>(c - s)];
          up.limit = s - 1;
        }
      } else {
        ERRMES = "E - Invalid format at nested level";
        return internal_error(me, ERRMES);
      }
      --depth;
      if (st[depth].end >= st[depth].limit && depth > 1) stop_line = true;
    }
    std::string out = rtrim(st[1].buf);
    if (static_cast<int>(out.size()) > W - 1) out.resize(static_cast<size_t>(std::max(W - 1, 0)));
    put_line(unit, out.empty() ? " " : out, ERRMES);
    if (failed(ERRMES)) return PERET(me);
  }
}

}  // namespace novek
