// Range tests of coefficient values and the lines that name one element of
// a coefficient or an assertion.
//
// A model can require every value of a coefficient to lie in a range
// ("GE", "GT", "LE" or "LT" a bound). The requirement is tested on three
// kinds of values, the WHEN letter of a test: "s" the initial values of the
// data phase, "u" the values updated at each step, "e" the values obtained
// by updating the data with the extrapolated solution. What a failure does
// is settled by two run settings: the initial-values letter ("y" test and
// act, "n" do not test, "w" test and only warn) and the updated-values
// letter ("u" act on updated values, "e" act on extrapolated values, "b"
// both, "n" test neither, "w" test both and only warn). Failures are counted
// by kind in the run's warning counters (cmdfile/runkinds.h) and reported up
// to each kind's limit.
//
// A value that is not a number fails every test.
//
// The caller's two flags, passed by reference: the range-test flag (1 until
// a failure that the settings act on) and the continue flag (1 carry on, 0
// redo the subinterval under automatic accuracy). Every test writes the
// continue flag.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "modules/alloc.h"
#include "storage/model.h"

namespace novek {

struct ModelTables;

// The coefficient whose range test a group driver has KMPCUV read next:
// while one lives, a range-test record of the Auxiliary Statement file
// must be that coefficient's, with its number, its name and the sets of its
// arguments as the model's tables T give them; any other is damage of the
// file. Without one the record is taken as it stands.
class RangeTestOf {
 public:
  RangeTestOf(const ModelTables& T, int32_t CSNO);
  ~RangeTestOf();
  RangeTestOf(const RangeTestOf&) = delete;
  RangeTestOf& operator=(const RangeTestOf&) = delete;
};

// Whether OP is the operator of a range test: "GE", "GT", "LE" or "LT".
bool range_operator(std::string_view OP);

// The bound of a range test as the test takes it: BOUND, leading blanks
// aside, converted to a finite real in VALUE; false when it is none.
bool range_bound(std::string_view BOUND, float& VALUE);

// The text of a bound as a message shows it, without leading or trailing
// blanks.
std::string_view bound_text(std::string_view BOUND);

// Writes one line per dimension q = 1..D saying which element the message
// is about: " (quantifier number q of coefficient 'NAME' is 'element')" for
// a set with named elements (STELST "k"), else "... is element number i of
// set 'SET')". A blank NAME (an assertion) leaves the coefficient phrase
// out. INDEX and SETNO hold the element index and the set of each
// dimension; sets and element positions outside the tables are an internal
// error.
void KMSAD(int32_t D, std::string_view NAME, const std::array<int32_t, 7>& INDEX,
           const std::array<int32_t, 7>& SETNO, int32_t MMNST, const Store<int32_t>& ELAD,
           const Store<char>& STELST, const Store<std::string>& STNM, int32_t MMEL,
           const Store<std::string>& STEL, std::string& ERRMES);

// Tests every element of one coefficient: VALUES points at the first
// element to test, NVAL values are there; DECL are the declared extents
// (the element address follows them, first index fastest), NEL the numbers
// of elements to test in each dimension, D the dimensions in use and SETNO
// their sets. OP, BOUND (a real as text), NAME and WHEN come from the
// range-test statement ("e" for extrapolated values). AUTACC, L (the
// subinterval length), LMIN and MINSFL ("s" stop, "c" continue at the
// minimum length) are the automatic-accuracy state; RTUPD and RTINI the two
// run settings. DBGOPT holds debug option k at [k - 1] (option 76: count and
// report every failing element). ERRMES gets at most a "W-" text for a
// failing value; an unknown operator or a bound that is not a real is an
// internal error; elements that would lie beyond the NVAL values are a
// " %% " error.
void KMCUV(std::string_view OP, std::string_view BOUND, std::string_view NAME, char WHEN,
           const std::array<int64_t, 7>& DECL, const float* VALUES, int64_t NVAL,
           const std::array<int64_t, 7>& NEL, int32_t D, const std::array<int32_t, 7>& SETNO,
           int32_t MMNST, const Store<int32_t>& ELAD, const Store<char>& STELST,
           const Store<std::string>& STNM, int32_t MMEL, const Store<std::string>& STEL,
           int32_t NDBG, const std::vector<int32_t>& DBGOPT, int32_t AUTACC, double L, float LMIN,
           char MINSFL, char RTUPD, char RTINI, int32_t& RANGOK, int32_t& CONTOK,
           std::string& ERRMES);

// Carries out the next range-test statement of the Auxiliary Statement file
// (unit AXSUN): for CALLER "km" an action record with the code "cv", then
// the range-test record (WHEN, operator, bound, coefficient number, D, the
// D set numbers, the position of the coefficient's first element in
// VALUES, the coefficient's name, the skip flag); for "rx" the range-test
// record alone, the first element's position then taken from CSPOS at the
// coefficient number. The record is always read, so the statements keep
// their order; the test is made only when it applies this step: initial
// values once, at step 1 of pass 1 of the first attempt (STEPCT, KMSTSL,
// ATTEMPT), unless skipped or the initial-values setting is "n"; updated
// values unless that setting is "n". A test not made sets CONTOK to 1.
// VALUES holds NVAL values (the whole array in storage order); the set
// tables give the numbers of elements (SSZ) and the declared extents (SZUB)
// of the dimensions. Counts and set numbers from the record are checked
// before use.
void KMPCUV(std::string_view CALLER, int32_t STEPCT, int32_t KMSTSL, int32_t ATTEMPT, int32_t AXSUN,
            int64_t NVAL, const float* VALUES, int32_t UNUSED, const std::vector<int32_t>& CSPOS,
            int32_t MMNST, const Store<int32_t>& SSZ, const Store<int32_t>& SZUB,
            const Store<int32_t>& ELAD, const Store<char>& STELST, const Store<std::string>& STNM,
            int32_t MMEL, const Store<std::string>& STEL, int32_t AUTACC, double L, float LMIN,
            char MINSFL, char RTUPD, char RTINI, int32_t NDBG, const std::vector<int32_t>& DBGOPT,
            int32_t& RANGOK, int32_t& CONTOK, std::string& ERRMES);

// The same for a model array (coefficient or update array): an array that
// is not allocated when the test applies is a " %% " error.
void KMPCUV(std::string_view CALLER, int32_t STEPCT, int32_t KMSTSL, int32_t ATTEMPT, int32_t AXSUN,
            const RealArray& ARRAY, int32_t UNUSED, const std::vector<int32_t>& CSPOS, int32_t MMNST,
            const Store<int32_t>& SSZ, const Store<int32_t>& SZUB, const Store<int32_t>& ELAD,
            const Store<char>& STELST, const Store<std::string>& STNM, int32_t MMEL,
            const Store<std::string>& STEL, int32_t AUTACC, double L, float LMIN, char MINSFL,
            char RTUPD, char RTINI, int32_t NDBG, const std::vector<int32_t>& DBGOPT, int32_t& RANGOK,
            int32_t& CONTOK, std::string& ERRMES);

// Reads the next range-test statement and checks it as KMPCUV does when it
// carries the test out at step STEPCT of pass KMSTSL of attempt ATTEMPT:
// its records, whether its array is allocated (ALLOCATED) and, when the
// test applies then, that the values it tests lie among the NVAL values at
// VALUES. No value is tested, nothing is written and no flag changes; a
// record that does not pass is refused as KMPCUV refuses it. A run checks
// its statements with this before it computes anything.
void check_range_test(std::string_view CALLER, int32_t STEPCT, int32_t KMSTSL, int32_t ATTEMPT, int32_t AXSUN,
                      bool ALLOCATED, int64_t NVAL, const float* VALUES, const std::vector<int32_t>& CSPOS,
                      int32_t MMNST, const Store<int32_t>& SSZ, const Store<int32_t>& SZUB,
                      const Store<int32_t>& ELAD, const Store<char>& STELST, const Store<std::string>& STNM,
                      char RTUPD, char RTINI, std::string& ERRMES);

// A text placed into a message piece as it stands: "\" and "%" escaped.
std::string literal_piece(std::string_view text);

}  // namespace novek
