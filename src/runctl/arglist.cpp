/*
 * Reads argument lists such as (set,"element":set) into set numbers and element names, and turns
 * index lists into flat component numbers and back. It also carries a loop index through chains of
 * set mappings and builds readable labels for components and sections. The reader keeps its place
 * in one shared state, so a list must be opened before it is continued and two lists cannot be
 * read in turns. The label code for a component first unpacks its number into indices, then names
 * each index. Positions, set numbers and indices count from 1, and most failures come back through
 * ERRMES.
 */
#include "runctl/arglist.h"

#include <algorithm>
#include <string>

#include "runctl/complist.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/textutil.h"
#include "runctl/names.h"

namespace novek {

namespace {

// Parser state of the one argument list being read.
struct ArgState {
  int32_t state = 1;  // 1 "(", 2 set or element, 3 "," or ")", 4 ":" after an element
  bool pair = false;  // an element waits for its set after ":"
};
// Outlives a single CLAS call, which is what lets ACTION "c" go on with a list begun on an earlier
// line. Starting another list with "s" or "w" discards the place reached in the current one.
ArgState g_args;


// The line, a "?" under column S, and the message.
void arg_report(const std::string& LINE, int32_t S, const std::string& msg, std::string& ERRMES) {
  // The column marker goes out before the message, because its "?" refers to the message that
  // follows; if the marker fails, the message is not printed.
  show_column(LINE, S, ERRMES);
  if (is_error(ERRMES)) return;
  WQTO1("%t", fixed(msg, 80), 0, ERRMES);
}

// Plain ASCII ranges, so the result depends neither on the locale nor on the sign of char. A set
// name opening with a digit or an accented letter is refused.
bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Appends text to a label of capacity cap; false when it does not fit.
bool add(std::string& out, const std::string& text, size_t cap) {
  // Checked before appending, so a piece that does not fit leaves the label as it was, never cut
  // in the middle.
  if (out.size() + text.size() > cap) return false;
  out += text;
  return true;
}

}  // namespace

// A small state machine over the words of LINE. OK goes to 0 when the form of the list is broken,
// which ends the call; VALID goes to 0 when a well-formed word is not acceptable, and reading then
// goes on to report further mistakes. With ELOK and SUBOK on, (COM,"food":REG) gives NARG 2:
// ARGSET 1 is the number of COM with a blank ARGEL, ARGSET 2 is minus the number of REG with
// "food" in ARGEL, padded to 12.
void CLAS(const std::string& ACTION, const std::string& LINE, int32_t STDIM, int32_t NUMST,
          const std::vector<std::string>& STNAME, int32_t ELOK, int32_t MAXARG, int32_t& NARG,
          std::vector<int32_t>& ARGSET, std::vector<std::string>& ARGEL, int32_t& OK,
          int32_t& VALID, int32_t& DONE, int32_t& ENDPOS, int32_t SUBOK, std::string& ERRMES) {
  static const char* kName = "CLAS";
  if (ACTION != "s" && ACTION != "w" && ACTION != "c")
    return internal_error(kName, "E-Unexpected ACTION", ERRMES);
  // ARGSET and ARGEL are written by position and are not grown here, so the caller must size both
  // to at least MAXARG beforehand.
  if (MAXARG < 0 || static_cast<size_t>(MAXARG) > ARGSET.size() ||
      static_cast<size_t>(MAXARG) > ARGEL.size())
    return internal_error(kName, "E-MAXARG beyond ARGSET", ERRMES);
  ArgState& st = g_args;
  // With "c" none of this is reset: NARG, OK, VALID and DONE must still hold what the previous
  // call left in them.
  if (ACTION == "s" || ACTION == "w") {
    NARG = 0;
    st = ArgState{};
    OK = 1;
    VALID = 1;
    DONE = 0;
    for (int32_t k = 0; k < MAXARG; ++k) ARGEL[static_cast<size_t>(k)] = blanks(12);
  }
  // The colon separates words only when SUBOK is on, the same condition under which an element
  // goes on to state 4 to wait for one.
  const std::string seps = SUBOK ? "(),:" : "(),";
  const int32_t n = static_cast<int32_t>(LINE.size());
  int32_t pos = 1;
  // False tells the caller to return, either because printing failed or because OK is 0. True
  // means the word was reported and the next one may be read.
  auto message = [&](int32_t S, const std::string& msg) -> bool {
    arg_report(LINE, S, msg, ERRMES);
    if (is_error(ERRMES)) {
      PERET(kName);
      return false;
    }
    return OK != 0;  // go on with the next word while OK holds
  };
  // A new argument (or the current one while an element waits for its set).
  auto new_arg = [&](int32_t S) -> bool {
    if (st.pair) return true;
    if (NARG + 1 > MAXARG) {
      VALID = 0;
      message(S, "Too many arguments. At most " + std::to_string(MAXARG) + " are allowed.");
      return false;
    }
    ++NARG;
    return true;
  };
  while (pos <= n) {
    int32_t found = 0, S = 0, E = 0;
    WQGNW2(LINE, pos, 1, seps, found, S, E, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
    if (!found) break;
    pos = E + 1;
    const std::string W = LINE.substr(static_cast<size_t>(S - 1), static_cast<size_t>(E - S + 1));
    if (st.state == 1) {
      if (W == "(") {
        st.state = 2;
        continue;
      }
      OK = 0;
      if (!message(S, "Expecting '('.")) return;
    } else if (st.state == 2) {
      if (W[0] == '"') {
        // Fewer than three characters means there is nothing between the quotes, so "" is refused
        // just like a name whose closing quote is missing.
        if (W.size() < 3 || W.back() != '"') {
          OK = 0;
          VALID = 0;
          if (!message(S, "Element name must begin and end with \" and contain no spaces.")) return;
          continue;
        }
        const std::string name = W.substr(1, W.size() - 2);
        if (!ELOK) {
          VALID = 0;
          if (!message(S, "Element names not allowed here")) return;
          continue;
        }
        if (name.size() > 12) {
          VALID = 0;
          if (!message(S, "Element names are restricted to 12 characters.")) return;
          continue;
        }
        if (!new_arg(S)) {
          // A false result has two causes: a failed print or a broken list ends the call, while a
          // mere excess of arguments lets the reading go on.
          if (is_error(ERRMES) || !OK) return;
          continue;
        }
        // Zero marks an element whose set is not known yet. With SUBOK on, the set name after the
        // colon replaces it by a negative set number.
        ARGSET[static_cast<size_t>(NARG - 1)] = 0;
        ARGEL[static_cast<size_t>(NARG - 1)] = fixed(name, 12);
        st.state = SUBOK ? 4 : 3;
      } else {
        if (!is_letter(W[0])) {
          OK = 0;
          if (!message(S, "Expecting a set name")) return;
          continue;
        }
        int32_t fnd = 0, idx = 0;
        GICFD(W, std::min<int32_t>(STDIM, static_cast<int32_t>(STNAME.size())), STNAME.data(), 1, NUMST, fnd,
              idx, ERRMES);
        if (is_error(ERRMES)) return PERET(kName);
        if (!fnd) {
          VALID = 0;
          if (!message(S, "Unknown set name '" + W + "'.")) return;
          continue;
        }
        if (st.pair) {
          // The minus sign tells a fixed element from a whole set: with set number 3, "food":REG
          // stores -3 where REG alone stores 3. CLCMA1 relies on this sign to choose between ELIDX
          // and the loop index.
          ARGSET[static_cast<size_t>(NARG - 1)] = -idx;
          st.pair = false;
        } else {
          if (!new_arg(S)) {
            if (is_error(ERRMES) || !OK) return;
            continue;
          }
          ARGSET[static_cast<size_t>(NARG - 1)] = idx;
          ARGEL[static_cast<size_t>(NARG - 1)] = blanks(12);
        }
        st.state = 3;
      }
    } else if (st.state == 3) {
      if (W == ",") {
        st.state = 2;
      } else if (W == ")") {
        DONE = 1;
        // ENDPOS is the 1-based column of the closing bracket. Text after it is left unread for
        // the caller.
        ENDPOS = E;
        return;
      } else {
        OK = 0;
        if (!message(S, "Expected ',' or ')'.")) return;
      }
    } else {
      if (W == ":") {
        st.state = 2;
        st.pair = true;
      } else {
        OK = 0;
        if (!message(S, "Expected ':' and setname.")) return;
      }
    }
  }
  // Reached only when the line runs out before ")". For "w" that is an error, as the list must be
  // complete on this line; for "s" and "c" the call just ends with the state kept for the next
  // "c".
  if (ACTION == "w") {
    OK = 0;
    std::string msg;
    if (st.state == 2)
      msg = ELOK ? "Expecting set/element followed by ')' to end arguments"
                 : "Expecting set followed by ')' to end arguments";
    else if (st.state == 3)
      msg = "Expecting ')' to end arguments";
    // The marker goes one column past the last nonblank character, where the missing text belongs,
    // but not beyond column 200.
    const int32_t col = std::min<int32_t>(static_cast<int32_t>(trim_right(LINE).size()) + 1, 200);
    arg_report(LINE, col, msg.empty() ? std::string(" ") : msg, ERRMES);
    if (is_error(ERRMES)) PERET(kName);
  }
}

// Flat number of an index list, counted from 1. With "f" the first index runs fastest, with "l"
// the last. For SIZES 3,4 and IDX 2,3, "f" gives 2 + (3-1)*3 = 8 and "l" gives (2-1)*4 + 3 = 7. No
// indices at all is a single component, number 1; 0 is returned only along with an error for bad
// arguments.
int64_t WQPARG(const std::string& FASTIN, int32_t NDIM, const std::vector<int32_t>& SIZES,
               const std::vector<int32_t>& IDX, std::string& ERRMES) {
  static const char* kName = "WQPARG";
  const bool first = trim_right(FASTIN) == "f";
  const bool last = trim_right(FASTIN) == "l";
  if (!first && !last) {
    internal_error(kName, "E-Unexpected FASTIN", ERRMES);
    return 0;
  }
  if (NDIM < 0 || NDIM > (first ? 10 : 7)) {
    internal_error(kName, "E-Not implemented", ERRMES);
    return 0;
  }
  if (static_cast<size_t>(NDIM) > SIZES.size() || static_cast<size_t>(NDIM) > IDX.size()) {
    internal_error(kName, "E-Too few sizes or indices", ERRMES);
    return 0;
  }
  if (NDIM == 0) return 1;
  if (first) {
    int64_t v = IDX[0];
    int64_t stride = 1;
    for (int32_t k = 1; k < NDIM; ++k) {
      stride *= SIZES[static_cast<size_t>(k - 1)];
      v += (static_cast<int64_t>(IDX[static_cast<size_t>(k)]) - 1) * stride;
    }
    return v;
  }
  int64_t v = IDX[0];
  for (int32_t k = 1; k < NDIM; ++k)
    v = (v - 1) * SIZES[static_cast<size_t>(k)] + IDX[static_cast<size_t>(k)];
  return v;
}

// Inverse of WQPARG with "f". For SIZES 3,4 and CMPNO 8 the remainder starts at 7; 7/3 = 2 gives
// second index 3 and leaves 1, which gives first index 2. IDX is enlarged when too short, never
// shrunk.
void WQCNTA(int64_t CMPNO, int32_t NDIM, const std::vector<int32_t>& SIZES,
            std::vector<int32_t>& IDX, std::string& ERRMES) {
  static const char* kName = "WQCNTA";
  if (NDIM < 0 || static_cast<size_t>(NDIM) > SIZES.size())
    return internal_error(kName, "E-Unexpected NDIM", ERRMES);
  if (IDX.size() < static_cast<size_t>(NDIM)) IDX.resize(static_cast<size_t>(NDIM), 0);
  // Sizes of at least 1 keep the strides nonzero, since the loop below divides by their products.
  for (int32_t k = 0; k < NDIM; ++k)
    if (SIZES[static_cast<size_t>(k)] < 1) return internal_error(kName, "E-Set size below 1", ERRMES);
  if (CMPNO < 1) return internal_error(kName, "E-CMPNO below 1", ERRMES);
  if (NDIM == 0) {
    if (CMPNO != 1) internal_error(kName, "E-CMPNO too small", ERRMES);
    return;
  }
  int64_t r = CMPNO - 1;
  // Goes from the slowest index to the fastest, each step leaving a remainder below its stride.
  for (int32_t k = NDIM; k >= 1; --k) {
    int64_t p = 1;
    for (int32_t j = 1; j < k; ++j) p *= SIZES[static_cast<size_t>(j - 1)];
    const int64_t q = r / p;
    // Only the last index needs this test. The later remainders are below the stride just used, so
    // their quotients stay within the set sizes.
    if (k == NDIM && q >= SIZES[static_cast<size_t>(NDIM - 1)])
      return internal_error(kName, "E-CMPNO too small", ERRMES);
    IDX[static_cast<size_t>(k - 1)] = static_cast<int32_t>(q + 1);
    r -= q * p;
  }
}

// Gives the element number that argument POS1 takes when the loop index is IDX1. A position past
// NARGS yields 1, a fixed element yields its ELIDX entry, and a set argument passes IDX1 through
// its mappings in LEVLST order, each working on the result of the one before. An argument without
// mappings returns IDX1 itself.
void CLCMA1(int32_t IDX1, int32_t POS1, const std::vector<int32_t>& SSMPST, const std::string& STTP,
            int32_t NUMSS, const std::vector<int32_t>& SSIOS, int32_t NARGS,
            const std::vector<int32_t>& ARGSET, const std::vector<int32_t>& ELIDX, int32_t DSSMP,
            const std::vector<int32_t>& SSMP, const std::vector<int32_t>& LEVPTR, int32_t LEVEND,
            const std::vector<int32_t>& LEVLST, int32_t& RESULT, std::string& ERRMES) {
  static const char* kName = "CLCMA1";
  if (POS1 > NARGS) {
    RESULT = 1;
    return;
  }
  if (POS1 < 1 || static_cast<size_t>(POS1) > ARGSET.size() ||
      static_cast<size_t>(POS1) > LEVPTR.size())
    return internal_error(kName, "E-Bad POS1", ERRMES);
  const int32_t set = ARGSET[static_cast<size_t>(POS1 - 1)];
  if (set < 0) {
    if (static_cast<size_t>(POS1) > ELIDX.size()) return internal_error(kName, "E-Bad POS1", ERRMES);
    RESULT = ELIDX[static_cast<size_t>(POS1 - 1)];
    return;
  }
  // LEVPTR holds the count of entries before each argument's own. With LEVPTR 0,2 and LEVEND 3,
  // argument 1 uses LEVLST entries 1 and 2 and argument 2 uses entry 3; the last argument has no
  // successor, so LEVEND closes its range.
  const int32_t from = LEVPTR[static_cast<size_t>(POS1 - 1)];
  const int32_t to = POS1 < NARGS && static_cast<size_t>(POS1) < LEVPTR.size()
                         ? LEVPTR[static_cast<size_t>(POS1)]
                         : LEVEND;
  if (to - from < 0 || from < 0 || static_cast<size_t>(to) > LEVLST.size())
    return internal_error(kName, "E-Bad LEVEL", ERRMES);
  const bool intertemporal =
      set >= 1 && static_cast<size_t>(set) <= STTP.size() && STTP[static_cast<size_t>(set - 1)] == 'i';
  RESULT = IDX1;
  for (int32_t p = from + 1; p <= to; ++p) {
    const int32_t T = LEVLST[static_cast<size_t>(p - 1)];
    if (intertemporal) {
      if (T < 1 || T > NUMSS || static_cast<size_t>(T) > SSIOS.size())
        return internal_error(kName, "E-Bad SSIOS POS", ERRMES);
      // For a set of type 'i' a mapping is a plain shift of the position, so no table is read.
      RESULT += SSIOS[static_cast<size_t>(T - 1)];
    } else {
      if (T < 1 || T > NUMSS || static_cast<size_t>(T) > SSMPST.size())
        return internal_error(kName, "E-Bad POS1", ERRMES);
      // SSMPST is the 1-based start of the mapping's block in SSMP: start 5 and current element 2
      // read entry 6. The 64-bit sum keeps a large start from overflowing before the range test.
      const int64_t mp = static_cast<int64_t>(SSMPST[static_cast<size_t>(T - 1)]) + RESULT - 1;
      if (mp < 1 || mp > DSSMP || static_cast<size_t>(mp) > SSMP.size())
        return internal_error(kName, "E-Bad SSMP POS", ERRMES);
      RESULT = SSMP[static_cast<size_t>(mp - 1)];
    }
  }
}

// Writes the indices as text, with element names for sets of type 'k' and numbers for others.
// Brackets appear only from two indices on; WQCTA2 adds them itself for one. LABEL must arrive
// with its full length, which is the capacity, and it is not written when the text does not fit.
void WQATC2(int32_t NDIM, int32_t MAXDIM, const std::vector<int32_t>& IDX,
            const std::vector<int32_t>& ARGSET, const std::string& STTP,
            const std::vector<int32_t>& STSIZE, const std::vector<std::string>& STEL,
            const std::string& SEP, int32_t QUOTE, std::string& LABEL, int32_t& LABLEN,
            std::string& ERRMES) {
  static const char* kName = "WQATC2";
  TSTLEI(NDIM, MAXDIM, "E 1 110", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  const int32_t ellen = STEL.empty() ? 12 : static_cast<int32_t>(STEL[0].size());
  TSTLEI(12, ellen, "E 1 120", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  const size_t cap = LABEL.size();
  if (NDIM <= 0) {
    store(LABEL, "1");
    LABLEN = 1;
    return;
  }
  if (static_cast<size_t>(NDIM) > IDX.size() || static_cast<size_t>(NDIM) > ARGSET.size())
    return internal_error(kName, "E-Too few indices", ERRMES);
  std::string out;
  bool fits = true;
  if (NDIM >= 2) fits = add(out, "(", cap);
  for (int32_t k = 1; k <= NDIM && fits; ++k) {
    const int32_t S = ARGSET[static_cast<size_t>(k - 1)];
    const int32_t e = IDX[static_cast<size_t>(k - 1)];
    if (S < 1 || static_cast<size_t>(S) > STTP.size() || static_cast<size_t>(S) > STSIZE.size())
      return internal_error(kName, "E-Bad set number", ERRMES);
    if (STTP[static_cast<size_t>(S - 1)] == 'k') {
      // STEL holds the names of the 'k' sets back to back, so the start is 1 plus the sizes of the
      // earlier 'k' sets. With sizes 3, 5, 4 and types k, i, k, element 2 of set 3 is at 4 + 2 - 1
      // = 5.
      int64_t p = 1;
      for (int32_t s = 1; s < S; ++s)
        if (STTP[static_cast<size_t>(s - 1)] == 'k') p += STSIZE[static_cast<size_t>(s - 1)];
      const int64_t at = p + e - 1;
      if (e < 1 || e > STSIZE[static_cast<size_t>(S - 1)] || at < 1 ||
          static_cast<size_t>(at) > STEL.size())
        return internal_error(kName, "E-Bad element position", ERRMES);
      std::string name(trim_right(STEL[static_cast<size_t>(at - 1)].substr(0, 12)));
      if (name.empty()) name = " ";
      fits = add(out, QUOTE ? "\"" + name + "\"" : name, cap);
    } else {
      fits = add(out, std::to_string(e), cap);
    }
    if (fits && k < NDIM) fits = add(out, SEP, cap);
  }
  if (fits && NDIM >= 2) fits = add(out, ")", cap);
  if (!fits) {
    ERRMES = "E-CHAR too short";
    PERETM(kName, ERRMES);
    return;
  }
  store(LABEL, out);
  LABLEN = static_cast<int32_t>(out.size());
}

// Label of component CMPNO of entry VCNO, such as NAME("a","b"). CMPNO is counted with the first
// argument fastest, as WQCNTA unpacks it.
void WQCTA2(int32_t VCNO, int64_t CMPNO, int32_t NVC, const std::vector<std::string>& VCNAME,
            const std::vector<int32_t>& VCNARG, const std::vector<int32_t>& VCARGS,
            const std::string& STTP, const std::vector<int32_t>& STSIZE,
            const std::vector<std::string>& STEL, const std::string& SEP, int32_t QUOTE,
            std::string& LABEL, int32_t& LABLEN, std::string& ERRMES) {
  static const char* kName = "WQCTA2";
  if (VCNO < 1 || VCNO > NVC || static_cast<size_t>(VCNO) > VCNAME.size() ||
      static_cast<size_t>(VCNO) > VCNARG.size())
    return internal_error(kName, "E-VCNO out of range", ERRMES);
  // The argument sets of all entries lie end to end in VCARGS. With VCNARG 2,1,3, entry 3 skips 3
  // places and reads places 4 to 6.
  int64_t off = 0;
  for (int32_t v = 1; v < VCNO; ++v) off += VCNARG[static_cast<size_t>(v - 1)];
  const int32_t narg = VCNARG[static_cast<size_t>(VCNO - 1)];
  if (narg < 0 || narg > 7 || off < 0 || static_cast<size_t>(off + narg) > VCARGS.size())
    return internal_error(kName, "E-Bad argument list", ERRMES);
  std::vector<int32_t> sets(static_cast<size_t>(narg)), sizes(static_cast<size_t>(narg)),
      idx(static_cast<size_t>(narg));
  for (int32_t k = 0; k < narg; ++k) {
    const int32_t s = VCARGS[static_cast<size_t>(off + k)];
    if (s < 1 || static_cast<size_t>(s) > STSIZE.size())
      return internal_error(kName, "E-Bad set number", ERRMES);
    sets[static_cast<size_t>(k)] = s;
    sizes[static_cast<size_t>(k)] = STSIZE[static_cast<size_t>(s - 1)];
  }
  WQCNTA(CMPNO, narg, sizes, idx, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // This work text sets the capacity for WQATC2: an argument list of more than 100 characters is
  // an error even when LABEL has room for it.
  std::string label = blanks(100);
  int32_t len = 0;
  WQATC2(narg, 7, idx, sets, STTP, STSIZE, STEL, SEP, QUOTE, label, len, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  std::string name(trim_right(VCNAME[static_cast<size_t>(VCNO - 1)].substr(0, 20)));
  if (name.empty()) name = " ";
  std::string out = name;
  // Without arguments WQATC2 returns "1", which is left out here, so the label is the bare name.
  if (narg == 1)
    out += "(" + label.substr(0, static_cast<size_t>(len)) + ")";
  else if (narg >= 2)
    out += label.substr(0, static_cast<size_t>(len));
  if (out.size() > LABEL.size()) {
    ERRMES = "E-CHAR too short";
    PERETM(kName, ERRMES);
    return;
  }
  store(LABEL, out);
  LABLEN = static_cast<int32_t>(out.size());
}

// Describes a section through an array. In ELS, 0 stands for the whole set and prints its name, a
// negative value prints a running %1, %2, and a positive value is a fixed element. ELS 0,-1,5,-1
// with a first set REG and a third set not of type 'k' gives (REG,%1,5,%2). Brackets are present
// even for one argument, and no arguments give ().
void WQSES2(int32_t NDIM, const std::string& SEP, const std::vector<int32_t>& SETS,
            const std::vector<int32_t>& ELS, const std::vector<std::string>& STNAME,
            const std::string& STTP, const std::vector<int32_t>& STSTRT,
            const std::vector<std::string>& STEL, std::string& LABEL, int32_t& LABLEN,
            std::string& ERRMES) {
  static const char* kName = "WQSES2";
  if (NDIM < 0 || NDIM > 7 || static_cast<size_t>(NDIM) > SETS.size() ||
      static_cast<size_t>(NDIM) > ELS.size())
    return internal_error(kName, "E-Unexpected NDIM", ERRMES);
  const size_t cap = LABEL.size();
  // Only the first character of SEP is used, and a comma when it is empty.
  const std::string sep = SEP.empty() ? std::string(",") : SEP.substr(0, 1);
  std::string out;
  bool fits = add(out, "(", cap);
  int32_t varying = 0;
  for (int32_t k = 1; k <= NDIM && fits; ++k) {
    const int32_t S = SETS[static_cast<size_t>(k - 1)];
    const int32_t e = ELS[static_cast<size_t>(k - 1)];
    if (S < 1 || static_cast<size_t>(S) > STNAME.size() || static_cast<size_t>(S) > STTP.size())
      return internal_error(kName, "E-Bad set number", ERRMES);
    std::string piece;
    if (e == 0) {
      piece = std::string(significant(STNAME[static_cast<size_t>(S - 1)]));
    } else if (e < 0) {
      piece = "%" + std::to_string(++varying);
    } else if (STTP[static_cast<size_t>(S - 1)] == 'k') {
      if (static_cast<size_t>(S) > STSTRT.size()) return internal_error(kName, "E-Bad set number", ERRMES);
      // Unlike WQATC2, the start of the set's names comes ready from STSTRT, so the sizes of
      // earlier sets are not needed.
      const int64_t at = static_cast<int64_t>(STSTRT[static_cast<size_t>(S - 1)]) + e - 1;
      if (at < 1 || static_cast<size_t>(at) > STEL.size())
        return internal_error(kName, "E-Bad element position", ERRMES);
      std::string name(significant(STEL[static_cast<size_t>(at - 1)]));
      piece = "\"" + name.substr(0, 50) + "\"";
    } else {
      piece = std::to_string(e);
    }
    // The last argument is followed by the closing bracket in place of a separator; with no
    // arguments the loop does not run, so that bracket is added after it.
    fits = add(out, piece, cap) && add(out, k < NDIM ? sep : ")", cap);
  }
  if (fits && NDIM == 0) fits = add(out, ")", cap);
  if (!fits) return internal_error(kName, "E-SECH too small", ERRMES);
  store(LABEL, out);
  LABLEN = static_cast<int32_t>(out.size());
}

void WQSESZ(int32_t NDIM, const std::vector<int32_t>& SETS, const std::vector<int32_t>& ELS,
            const std::vector<std::string>& STNAME, const std::string& STTP,
            const std::vector<int32_t>& STSTRT, const std::vector<std::string>& STEL,
            std::string& LABEL, int32_t& LABLEN, std::string& ERRMES) {
  WQSES2(NDIM, ",", SETS, ELS, STNAME, STTP, STSTRT, STEL, LABEL, LABLEN, ERRMES);
  if (is_error(ERRMES)) PERET("WQSESZ");
}

}  // namespace novek
