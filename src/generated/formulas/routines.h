// The formula routines of the data phase, by routine number; each takes
// the formula arguments, its statement flag and ERRMES.
#pragma once

#include <string>

#include "generated/formulas/frame.h"

namespace novek {

// All 71 declarations have the same function type, so one function-pointer type can hold any of
// them, and the compiler does not notice when a call or a table entry names the wrong number. The
// return type is void, which leaves ERRMES as the one argument a routine can report through: a
// caller has to test it after the call, as check_layout does with is_error after check_subsets.
void S00001(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00002(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00003(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00004(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00005(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00006(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00007(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00008(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00009(const FormulaArgs& F, char FLAG, std::string& ERRMES);
// The number in a name is padded with zeros to five digits: routine 9 is S00009 and routine 10 is
// S00010. A name put together without the padding matches no declaration here.
void S00010(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00011(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00012(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00013(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00014(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00015(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00016(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00017(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00018(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00019(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00020(const FormulaArgs& F, char FLAG, std::string& ERRMES);
// F comes by const reference, so no copy is made for the call and the object must stay alive until
// the routine returns. FLAG comes by value: assigning to it inside a routine changes nothing for
// the caller. ERRMES is a non-const reference, so a string literal or a temporary does not
// compile, and text left in it by one routine is still there when the same string is passed to the
// next.
void S00021(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00022(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00023(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00024(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00025(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00026(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00027(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00028(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00029(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00030(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00031(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00032(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00033(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00034(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00035(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00036(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00037(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00038(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00039(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00040(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00041(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00042(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00043(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00044(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00045(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00046(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00047(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00048(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00049(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00050(const FormulaArgs& F, char FLAG, std::string& ERRMES);
// These functions belong to namespace novek, not to novek::fm where the layout checks are. A
// definition must stand in novek with exactly these parameter types; one that took FLAG as int,
// say, would be a separate overload, and calls to the function declared here would fail at link
// time.
void S00051(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00052(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00053(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00054(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00055(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00056(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00057(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00058(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00059(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00060(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00061(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00062(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00063(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00064(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00065(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00066(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00067(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00068(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00069(const FormulaArgs& F, char FLAG, std::string& ERRMES);
void S00070(const FormulaArgs& F, char FLAG, std::string& ERRMES);
// The numbers run from 1 to 71 without a gap.
void S00071(const FormulaArgs& F, char FLAG, std::string& ERRMES);

}  // namespace novek
