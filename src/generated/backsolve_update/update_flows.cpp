// Group M00039: the updates of the version number, saving, the
// government, private and firms' purchases at agents' and market prices,
// the endowments, the depreciation and the bilateral trade flows, each
// with its write and, from VDGA on, its range test.
//
// Sets: 1 regions, 2 traded commodities, 3 margin commodities, 6
// endowments, 7 sectors, 10 sluggish and 11 mobile endowments. Maps: 1
// (set 3 into set 2), 3 (set 2 into set 7), 5 then 7 (set 6 into set 9),
// 9 (set 7 into set 9), 10 and 11 (into set 6). Every change is a
// percentage change: each variable divided by 100.0, the sum times the
// coefficient's element.
#include "generated/backsolve_update/drivers.h"
#include "generated/backsolve_update/update.h"

namespace novek::ud {

namespace {

inline int32_t m93(int32_t x) { return map(9)(map(3)(x)); }
inline int32_t m75(int32_t x) { return map(7)(map(5)(x)); }

// The percentage change (x + y) x c over (set 2, set 1), the two
// variables read through the given index functions.
template <class X, class Y>
void over_2_1(RealArray& u, const RealArray& c, X&& x, Y&& y) {
  const In cc(c);
  for (int32_t a : set(1))
    for (int32_t b : set(2)) u(b, a) = single((x(b, a) / k100 + y(b, a) / k100) * cc(b, a));
}

// The same over (set s, set m, set 1), first index innermost.
template <class X, class Y>
void over_3(int32_t s, int32_t m, RealArray& u, const RealArray& c, X&& x, Y&& y) {
  const In cc(c);
  for (int32_t a : set(1))
    for (int32_t b : set(m))
      for (int32_t i : set(s)) u(i, b, a) = single((x(i, b, a) / k100 + y(i, b, a) / k100) * cc(i, b, a));
}

// VERNUM: a percentage change of zero, the multiplication carried out.
void S01643() { U00001 = single(static_cast<double>(C00001) * k0); }

void S01645() {
  const In v1(V00001), v2(V00002), c3(C00003);
  RealArray& u = U00003;
  for (int32_t a : set(1)) u(a) = single((v1(a) / k100 + v2(a) / k100) * c3(a));
}

void S01646() {
  const In v3(V00003), v4(V00004);
  over_2_1(U00004, C00004, v3, v4);
}
void S01647() {
  const In v5(V00005), v4(V00004);
  over_2_1(U00005, C00005, [&](int32_t b, int32_t a) { return v5(m93(b), a); }, v4);
}
void S01648() {
  const In v6(V00006), v7(V00007);
  over_2_1(U00006, C00006, v6, v7);
}
void S01649() {
  const In v8(V00008), v7(V00007);
  over_2_1(U00007, C00007, v8, v7);
}
void S01650() {
  const In v9(V00009), v10(V00010);
  over_2_1(U00008, C00008, v9, v10);
}
void S01651() {
  const In v5(V00005), v10(V00010);
  over_2_1(U00009, C00009, [&](int32_t b, int32_t a) { return v5(m93(b), a); }, v10);
}
void S01652() {
  const In v11(V00011), v12(V00012);
  over_2_1(U00010, C00010, v11, v12);
}
void S01653() {
  const In v8(V00008), v12(V00012);
  over_2_1(U00011, C00011, v8, v12);
}

// EVOA: ps and qo of the endowment's commodity.
void S01654() {
  const In v13(V00013), v14(V00014), c12(C00012);
  RealArray& u = U00012;
  for (int32_t a : set(1))
    for (int32_t b : set(6)) u(b, a) = single((v13(m75(b), a) / k100 + v14(m75(b), a) / k100) * c12(b, a));
}

void S01655() {
  const In v15(V00015), v16(V00016);
  over_3(6, 7, U00013, C00013, v15, v16);
}
void S01656() {
  const In v17(V00017), v18(V00018);
  over_3(2, 7, U00014, C00014, v17, v18);
}
void S01657() {
  const In v19(V00019), v20(V00020);
  over_3(2, 7, U00015, C00015, v19, v20);
}

// VFM: the mobile endowments (subset 11) by pm + qfe, the sum rounded
// before the multiplication; the sluggish ones (subset 10) by pmes + qfe.
// The frame has set every change to 0.0 first.
void S01658() {
  const In v5(V00005), v16(V00016), v21(V00021), c16(C00016);
  const fm::Map m10 = map(10), m11 = map(11);
  RealArray& u = U00016;
  for (int32_t a : set(1))
    for (int32_t b : set(7))
      for (int32_t c : set(11)) {
        const int32_t e = m11(c);
        const float s = single(v5(m75(e), a) / k100 + v16(e, b, a) / k100);
        u(e, b, a) = single(static_cast<double>(s) * c16(e, b, a));
      }
  for (int32_t a : set(1))
    for (int32_t b : set(7))
      for (int32_t c : set(10)) {
        const int32_t e = m10(c);
        u(e, b, a) = single((v21(c, b, a) / k100 + v16(e, b, a) / k100) * c16(e, b, a));
      }
}

// VIFM: pim takes the first and the third index.
void S01659() {
  const In v8(V00008), v20(V00020);
  over_3(2, 7, U00017, C00017, [&](int32_t c, int32_t, int32_t a) { return v8(c, a); }, v20);
}
void S01660() {
  const In v5(V00005), v18(V00018);
  over_3(2, 7, U00018, C00018, [&](int32_t c, int32_t, int32_t a) { return v5(m93(c), a); }, v18);
}

void S01661() {
  const In v22(V00022), v23(V00023), c19(C00019);
  RealArray& u = U00019;
  for (int32_t a : set(1)) u(a) = single((v22(a) / k100 + v23(a) / k100) * c19(a));
}

void S01662() {
  const In v24(V00024), v25(V00025);
  over_3(2, 1, U00020, C00020, v24, v25);
}
void S01663() {
  const In v26(V00026), v25(V00025);
  over_3(2, 1, U00021, C00021, v26, v25);
}
void S01664() {
  const In v27(V00027), v25(V00025);
  over_3(2, 1, U00022, C00022, v27, v25);
}
// VXMD: pm of the middle index b.
void S01665() {
  const In v5(V00005), v25(V00025);
  over_3(2, 1, U00023, C00023, [&](int32_t c, int32_t b, int32_t) { return v5(m93(c), b); }, v25);
}

// VST: pm of the margin commodity, reached through maps 1, 3 and 9.
void S01666() {
  const In v5(V00005), v28(V00028), c24(C00024);
  const fm::Map m1 = map(1);
  RealArray& u = U00024;
  for (int32_t a : set(1))
    for (int32_t b : set(3)) u(b, a) = single((v5(m93(m1(b)), a) / k100 + v28(b, a) / k100) * c24(b, a));
}

const Update R43{"S01643", "VERNUM", 1, 'p', S01643}, R45{"S01645", "SAVE", 3, 'p', S01645},
    R46{"S01646", "VDGA", 4, 'p', S01646}, R47{"S01647", "VDGM", 5, 'p', S01647},
    R48{"S01648", "VIGA", 6, 'p', S01648}, R49{"S01649", "VIGM", 7, 'p', S01649},
    R50{"S01650", "VDPA", 8, 'p', S01650}, R51{"S01651", "VDPM", 9, 'p', S01651},
    R52{"S01652", "VIPA", 10, 'p', S01652}, R53{"S01653", "VIPM", 11, 'p', S01653},
    R54{"S01654", "EVOA", 12, 'p', S01654}, R55{"S01655", "EVFA", 13, 'p', S01655},
    R56{"S01656", "VDFA", 14, 'p', S01656}, R57{"S01657", "VIFA", 15, 'p', S01657},
    R58{"S01658", "VFM", 16, 'p', S01658, 2}, R59{"S01659", "VIFM", 17, 'p', S01659},
    R60{"S01660", "VDFM", 18, 'p', S01660}, R61{"S01661", "VDEP", 19, 'p', S01661},
    R62{"S01662", "VIMS", 20, 'p', S01662}, R63{"S01663", "VIWS", 21, 'p', S01663},
    R64{"S01664", "VXWD", 22, 'p', S01664}, R65{"S01665", "VXMD", 23, 'p', S01665},
    R66{"S01666", "VST", 24, 'p', S01666};

// The update statements 1643 to 1669 in order; 1644, 1667 and 1669 write
// nothing, 1668 writes without an update.
const Action kActions[] = {
    upd(R43), write(1), write(0), upd(R45), write(1),
    upd(R46), write(1), range(4),   upd(R47), write(1), range(5),   upd(R48), write(1), range(6),
    upd(R49), write(1), range(7),   upd(R50), write(1), range(8),   upd(R51), write(1), range(9),
    upd(R52), write(1), range(10),  upd(R53), write(1), range(11),  upd(R54), write(1), range(12),
    upd(R55), write(1), range(13),  upd(R56), write(1), range(14),  upd(R57), write(1), range(15),
    upd(R58), write(1), range(16),  upd(R59), write(1), range(17),  upd(R60), write(1), range(18),
    upd(R61), write(1), range(19),  upd(R62), write(1), range(20),  upd(R63), write(1), range(21),
    upd(R64), write(1), range(22),  upd(R65), write(1), range(23),  upd(R66), write(1), range(24),
    write(0), write(1), write(0),
};

}  // namespace

const UpdateGroup& group_m00039() {
  static const UpdateGroup g{"M00039", kActions};
  return g;
}

}  // namespace novek::ud

namespace novek {

void M00039(UpdateArgs& A, std::string& ERRMES) { ud::run_group(ud::group_m00039(), A, ERRMES); }

}  // namespace novek
