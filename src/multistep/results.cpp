/*
 * Builds the blocks of selected component values that go to the Solution file. KMWCNS packs the
 * retained values of a full vector together and writes them, after the heads and lists that the
 * kind of block needs. KMRWSB copies a subtotal's number, description and component list from the
 * subtotals file, and a KMWCNS call with KIND "S" and tag "STLS" then adds just the values, so the
 * two run in that order for a subtotal. The put helpers return false once a failure is reported,
 * which lets callers chain them and stop at the first failure.
 */
#include "multistep/results.h"

#include <algorithm>

#include "closure_shocks/complists.h"
#include "files/datarecords.h"
#include "files/filefault.h"
#include "files/openseq.h"
#include "host/hostfile.h"
#include "runctl/errors.h"
#include "runctl/messages.h"
#include "runctl/text.h"
#include "runctl/textutil.h"

namespace novek {

namespace {

// One record of the items back to back; a failed write is reported.
bool put(int32_t UNIT, std::initializer_list<host::OutBytes> items, std::string_view ROUTINE, std::string& ERRMES) {
  const int st = host::write_record(UNIT, items);
  if (st == 0) return true;
  WQWERR(UNIT, st, ERRMES);
  PERETM(ROUTINE, ERRMES);
  return false;
}

// Four bytes are always taken from the text, so a shorter tag is first brought to that length.
bool put_tag(int32_t UNIT, std::string_view TAG, std::string_view ROUTINE, std::string& ERRMES) {
  const std::string t = fixed(TAG, 4);
  return put(UNIT, {{t.data(), 4}}, ROUTINE, ERRMES);
}

bool put_int(int32_t UNIT, int32_t v, std::string_view ROUTINE, std::string& ERRMES) {
  return put(UNIT, {{"    ", 4}, {&v, 4}}, ROUTINE, ERRMES);
}

// Two records: a zero with the block number, then the description. desc77 must hold at least 77
// characters, since that many bytes are taken from it.
bool put_block_head(int32_t UNIT, int32_t number, const std::string& desc77, std::string_view ROUTINE,
                    std::string& ERRMES) {
  const int32_t zero = 0;
  return put(UNIT, {{"    ", 4}, {&zero, 4}, {&number, 4}}, ROUTINE, ERRMES) &&
         put(UNIT, {{"    ", 4}, {desc77.data(), 77}}, ROUTINE, ERRMES);
}

// Writes the counts per variable, then the component list. For an empty list the call is still
// made with length 0, but with an extent of 1 and the address of a local zero, so no pointer of an
// empty vector is handed over.
bool put_list(int32_t UNIT, int32_t NBVC, const std::vector<int32_t>& CNT, int32_t N, const std::vector<int32_t>& L,
              int32_t MMRECL, std::string_view ROUTINE, std::string& ERRMES) {
  const int32_t none = 0;
  WR1I1B(UNIT, std::max(NBVC, 1), NBVC > 0 ? CNT.data() : &none, 1, NBVC, MMRECL, "    ", ERRMES);
  if (!is_error(ERRMES))
    WR1I1B(UNIT, std::max(N, 1), N > 0 ? L.data() : &none, 1, N, MMRECL, "    ", ERRMES);
  if (is_error(ERRMES)) {
    PERET(ROUTINE);
    return false;
  }
  return true;
}

}  // namespace

// SIMRW is the packing buffer and still holds the packed values on return. Records go out one
// after another, so a failure part way leaves the earlier records of the block in the file.
void KMWCNS(int32_t SLNUN, int32_t MBNCOL, std::span<const float> SOURCE, int32_t NBVC, const std::vector<int32_t>& BVSIZE,
            int32_t /*MMLIST*/, const std::vector<int32_t>& CNDCNT, int32_t TCNLST, const std::vector<int32_t>& CNDLST,
            int32_t DSIMRW, Store<float>& SIMRW, int32_t MMCOMP, std::vector<int32_t>& CMPWK1,
            std::vector<int32_t>& CMPWK3, int32_t MMRECL, int32_t /*SWKUN*/, int32_t /*SCSHM*/, char KIND,
            std::string_view TAG, int32_t NSTEPS, std::string_view METHOD, int32_t NSEP, int32_t& NSUBCO,
            std::string& ERRMES) {
  static const char* kName = "KMWCNS";
  if (NBVC < 0 || static_cast<size_t>(NBVC) > BVSIZE.size() || static_cast<size_t>(NBVC) > CNDCNT.size() ||
      TCNLST < 0 || static_cast<size_t>(TCNLST) > CNDLST.size()) {
    return internal_error(kName, "E-Component lists do not match", ERRMES);
  }
  // 1. The selected components.
  int32_t nflags = 0, ncomp = 0;
  // The work arrays only grow. Entries beyond the first nflags can be left from a larger earlier
  // call and are not read below.
  if (CMPWK3.size() < static_cast<size_t>(MBNCOL)) CMPWK3.resize(static_cast<size_t>(MBNCOL), 0);
  if (CMPWK1.size() < static_cast<size_t>(MMCOMP)) CMPWK1.resize(static_cast<size_t>(MMCOMP), 0);
  const std::vector<int32_t> all(BVSIZE.begin(), BVSIZE.begin() + NBVC), nolist;
  SBSET(NBVC, all, all, nolist, CNDCNT, CNDLST, MBNCOL, MMCOMP, CMPWK3, nflags, ncomp, CMPWK1, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // Checked before the copy: SOURCE must reach the last flag, and SIMRW must hold ncomp values by
  // both its stated and its actual size.
  if (static_cast<size_t>(nflags) > SOURCE.size() || ncomp > DSIMRW || SIMRW.extent() < ncomp) {
    return internal_error(kName, "E-Source or SIMRW too small", ERRMES);
  }
  // 2. Their values.
  int32_t got = 0;
  // Packs in component order: flags 1, 0, 1 with values 5, 6, 7 leave 5, 7 in SIMRW.
  for (int32_t i = 0; i < nflags; ++i)
    if (CMPWK3[static_cast<size_t>(i)] == 1) SIMRW.v[static_cast<size_t>(got++)] = SOURCE[static_cast<size_t>(i)];
  // ncomp is written in the heads and is the length of the value record, so it must equal the
  // number of values really packed.
  TSTEQI(got, ncomp, "E 1 110", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);

  const std::string tag = std::string(trim_right(TAG));
  if (tag == "CUMS") {
    // The cumulative block has a fixed head and no description or component list, and it leaves
    // NSUBCO alone.
    const int32_t zero = 0;
    if (!put_tag(SLNUN, "CUMS", kName, ERRMES) || !put_int(SLNUN, ncomp, kName, ERRMES) ||
        !put(SLNUN, {{"    ", 4}, {&zero, 4}, {&zero, 4}}, kName, ERRMES))
      return;
  } else if (!(KIND == 'S' && tag == "STLS")) {
    // Step solutions are numbered here, whereas for levels the caller sets NSUBCO to 1, 2 or 3
    // beforehand. Number 1 opens the group, so the caller must reset the counter before a new
    // group.
    if (KIND != 'L') ++NSUBCO;
    if (NSUBCO == 1) {
      int32_t nsep = 0;
      // The group head states in advance how many blocks follow: one when just the last solution
      // is kept, otherwise NSEP.
      if (KIND == 'l') nsep = 1;
      else if (KIND == 'a' || KIND == 'L') nsep = NSEP;
      else return internal_error(kName, "E - SSL incorrect", ERRMES);
      if (!put_tag(SLNUN, tag, kName, ERRMES) || !put_int(SLNUN, nsep, kName, ERRMES) ||
          !put_int(SLNUN, ncomp, kName, ERRMES))
        return;
    }
    std::string desc;
    if (KIND == 'L') {
      static const char* texts[3] = {"Original (that is, pre-simulation) levels values",
                                     "Final (that is, post-simulation) levels values", "Changes in levels values"};
      if (NSUBCO < 1 || NSUBCO > 3) return internal_error(kName, "E-Unexpected NSUBCO", ERRMES);
      desc = texts[NSUBCO - 1];
    } else {
      // With 4 steps and method "gragg" the text becomes "4-step gragg ", the method name taking
      // six characters.
      std::string num(12, ' ');
      int32_t len = 0;
      WQPITC(NSTEPS, num, len, ERRMES);
      if (is_error(ERRMES)) return PERET(kName);
      desc = num.substr(0, static_cast<size_t>(len)) + "-step " + fixed(METHOD, 6);
    }
    if (!put_block_head(SLNUN, NSUBCO, fixed(desc, 77), kName, ERRMES) ||
        !put_list(SLNUN, NBVC, CNDCNT, TCNLST, CNDLST, MMRECL, kName, ERRMES))
      return;
  }
  WR1R1B(SLNUN, std::max(ncomp, 1), SIMRW.data(), 1, ncomp, MMRECL, "    ", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (tag == "CUMS") {
    WQTO("\\n (Final solution written to Solution file.)", ERRMES);
  } else if (KIND == 'L') {
    // The levels message waits for the third block, when the whole group has been written.
    if (NSUBCO == 3) WQTO1("\\n (Original and final levels values written %s.)", "to Solution file", 0, ERRMES);
  } else if (KIND == 'S') {
    WQTO1("\\n Subtotal %i written to Solution file,", " ", NSUBCO, ERRMES);
  } else {
    WQTO("\\n (Multistep solution written to Solution file.)", ERRMES);
  }
  if (is_error(ERRMES)) PERET(kName);
}

// The subtotals file is read sequentially, so KSUB must run 1, 2, 3 and so on without gaps. Input
// is read and checked before anything is written, so a bad subtotal leaves no head in the Solution
// file.
void KMRWSB(int32_t /*MMNVC*/, int32_t NVAR, std::string_view VCST, int32_t NUMCVC, int32_t /*MMCNT*/, int32_t NBVC,
            int32_t /*MMLIST*/, int32_t KSUB, int32_t NSUBTO, int32_t NCOMP, int32_t SBTOPN, int32_t SBTUN, int32_t SLNUN,
            int32_t MMRECL, std::vector<int32_t>& SBCNT, std::vector<int32_t>& SBLIST, std::string& DESC,
            std::string& ERRMES) {
  static const char* kName = "KMRWSB";
  if (!SBTOPN) {
    ERRMES = "E - Subtotal unit not open";
    PERETM(kName, ERRMES);
    return;
  }
  if (KSUB == 1) {
    WQREW(SBTUN, ERRMES);
    if (is_error(ERRMES)) return PERET(kName);
  }
  auto read = [&](std::initializer_list<host::InBytes> items) {
    const int st = host::read_record(SBTUN, items);
    if (st == 0) return true;
    read_failed(SBTUN, st, ERRMES);
    PERETM(kName, ERRMES);
    return false;
  };
  char key[4];
  int32_t number = 0, total = 0;
  char desc[77];
  if (!read({{key, 4}, {&number, 4}})) return;
  // The stored number must be KSUB; this catches a call out of order or a file positioned at
  // another subtotal.
  TSTEQI(number, KSUB, "E 2 450", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  if (!read({{key, 4}, {desc, 77}}) || !read({{key, 4}, {&total, 4}})) return;
  DESC.assign(desc, 77);
  // Room for the NUMCVC counts as stored and for the NBVC counts they are spread into below.
  const size_t room = std::max<size_t>(static_cast<size_t>(std::max(NBVC, NUMCVC)), 1);
  if (SBCNT.size() < room) SBCNT.resize(room, 0);
  int32_t n = 0;
  std::string kb(4, ' ');
  RD1I1B(SBTUN, static_cast<int32_t>(SBCNT.size()), SBCNT.data(), 1, n, "    ", kb, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  TSTEQI(n, NUMCVC, "E 2 460", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // A negative total can never equal 0, so this comparison serves to produce the error message
  // before the total is used as a size.
  if (total < 0) {
    TSTEQI(total, 0, "E 2 470", ERRMES);
    return PERET(kName);
  }
  if (SBLIST.size() < static_cast<size_t>(std::max(total, 1))) SBLIST.resize(static_cast<size_t>(std::max(total, 1)), 0);
  RD1I1B(SBTUN, static_cast<int32_t>(SBLIST.size()), SBLIST.data(), 1, n, "    ", kb, ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  TSTEQI(n, total, "E 2 470", ERRMES);
  if (is_error(ERRMES)) return PERET(kName);
  // The counts of the "c" variables spread over the Solution variables.
  if (NUMCVC < NBVC) {
    if (NVAR < 0 || static_cast<size_t>(NVAR) > VCST.size()) return internal_error(kName, "E-Unexpected VCST", ERRMES);
    // The spreading writes into SBCNT from the front, so the stored counts are copied first. With
    // VCST "cbc", counts 3, 2 become 3, 0, 2; without the copy, the 0 would overwrite the 2 before
    // it is used.
    const std::vector<int32_t> c(SBCNT.begin(), SBCNT.begin() + NUMCVC);
    int32_t ic = 0, ib = 0;
    for (int32_t v = 1; v <= NVAR; ++v) {
      const char st = VCST[static_cast<size_t>(v - 1)];
      if (st != 'c' && st != 'b') continue;
      if (ib >= NBVC || (st == 'c' && ic >= NUMCVC)) return internal_error(kName, "E-Unexpected VCST", ERRMES);
      SBCNT[static_cast<size_t>(ib++)] = st == 'c' ? c[static_cast<size_t>(ic++)] : 0;
    }
  }
  if (KSUB == 1) {
    if (!put_tag(SLNUN, "STLS", kName, ERRMES) || !put_int(SLNUN, NSUBTO, kName, ERRMES) ||
        !put_int(SLNUN, NCOMP, kName, ERRMES))
      return;
  }
  if (!put_block_head(SLNUN, KSUB, DESC, kName, ERRMES)) return;
  put_list(SLNUN, NBVC, SBCNT, total, SBLIST, MMRECL, kName, ERRMES);
}

}  // namespace novek
