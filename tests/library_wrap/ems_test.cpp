// Expanded memory: the stand-in manager's pages and named handles, the release loops that free
// only this workstation's handles, and the routines without a manager.
#include <string>

#include "library/ZHEMSHND.h"
#include "platform/ems/ems.h"
#include "tests/library_core/core_fixture.h"
#include "tests/platform_btrieve/btr_test_support.h"

namespace {

// Sets up named handles through the ems calls, then runs the library's Ems routines over them and
// checks the result by name and by free page count. A name is a family prefix, ZHGZW or ZHQZF, two
// workstation characters and one byte holding a number. The release loops count that number up
// from 0. The expected page counts rely on 64 free pages at the start of a test.
class Ems : public tbcore::CoreTest {
 protected:
  // A handle of `pages` pages named name; its number.
  static int Named(const std::string& name, int pages = 1) {
    int handle = 0;
    EXPECT_EQ(ems::Allocate(pages, handle), ems::kOk);
    EXPECT_EQ(ems::SetHandleName(handle, name), ems::kOk);
    return handle;
  }
  static bool Exists(const std::string& name) {
    int handle = 0;
    return ems::FindNamedHandle(name, handle) == ems::kOk;
  }
};

// Appends n as one raw byte, not as digits. For 0 that is a NUL, which std::string keeps, so the
// name still has eight characters.
std::string Seq(const char* prefix, int n) {
  return std::string(prefix) + static_cast<char>(n);
}

TEST_F(Ems, HandleNamesOfBothFamilies) {
  EXPECT_EQ(EmsNameA(0), Seq("ZHGZW01", 0));
  EXPECT_EQ(EmsNameB(3), Seq("ZHQZF01", 3));
  EXPECT_EQ(EmsNameB(3).size(), 8u);
}

TEST_F(Ems, PrefixIsCutOrPaddedToSevenCharacters) {
  // WSID ABCD gives 41 42 and loses CD; 7 gives 37 and a blank, 20. The number byte therefore
  // stays in eighth place.
  struct Case {
    const char* wsid;
    std::string want;  // EmsNameA(1) and EmsNameB(2) in hexadecimal
  } cases[] = {
      {"ABCD", "5A48475A57414201 5A48515A46414202"},  // ZHGZWAB, ZHQZFAB
      {"7", "5A48475A57372001 5A48515A46372002"},     // ZHGZW7 blank, ZHQZF7 blank
  };
  for (const Case& c : cases) {
    tree.setEnv("WSID", c.wsid);
    tbtest::RunResult r = tree.run(WRAPPROBE_PATH, {"emsnames"});
    EXPECT_EQ(r.out, c.want + "\ndone\n") << c.wsid << r.err;
  }
}

TEST_F(Ems, OnlyThisWorkstationsHandlesAreReleased) {
  EXPECT_EQ(EmsPresent(), -1);
  EXPECT_EQ(EmsFreePages(), 64);
  for (int n = 0; n < 3; ++n) Named(Seq("ZHQZF01", n), 2);
  Named(Seq("ZHQZF02", 0));  // another workstation's
  Named(Seq("ZHGZW01", 0));  // this workstation's, of the other family
  // Three handles of 2 pages and two of 1 page take 8.
  EXPECT_EQ(EmsFreePages(), 64 - 8);

  EXPECT_EQ(FreeEmsHandlesB(), 3);
  for (int n = 0; n < 3; ++n) EXPECT_FALSE(Exists(Seq("ZHQZF01", n)));
  EXPECT_TRUE(Exists(Seq("ZHQZF02", 0)));
  EXPECT_TRUE(Exists(Seq("ZHGZW01", 0)));
  EXPECT_EQ(EmsFreePages(), 64 - 2);
  EXPECT_EQ(FreeEmsHandlesB(), 0);  // nothing left to release
  EXPECT_EQ(FreeEmsHandlesA(), 1);
}

TEST_F(Ems, ReleaseStopsAtTheFirstMissingName) {
  // With number 2 absent the loop frees 0 and 1 and does not reach 3.
  for (int n : {0, 1, 3}) Named(Seq("ZHQZF01", n));
  EXPECT_EQ(FreeEmsHandlesB(), 2);
  EXPECT_TRUE(Exists(Seq("ZHQZF01", 3)));
}

TEST_F(Ems, HandlesOutliveTheProgramThatMadeThem) {
  btrtest::Child maker([](btrtest::Child&) {
    int handle = 0;
    return ems::Allocate(4, handle) == ems::kOk && ems::SetHandleName(handle, "ZHQZF01") == 0 ? 0
                                                                                              : 1;
  });
  ASSERT_EQ(maker.Wait(), 0);
  EXPECT_EQ(EmsFreePages(), 60);
  // The name was set with seven characters and is looked up with a NUL as the eighth; both must
  // count as the same name.
  int16_t handle = EmsFindHandle(std::string("ZHQZF01") + '\0');
  EXPECT_GT(handle, 0);
  EXPECT_EQ(EmsFreeHandle(handle), 0);
  EXPECT_EQ(EmsFreeHandle(handle), -1);  // gone
  EXPECT_EQ(EmsFreePages(), 64);
}

TEST_F(Ems, ManagerAnswers) {
  int handle = 0, other = 0;
  EXPECT_EQ(ems::Allocate(65, handle), ems::kMorePagesThanExist);
  EXPECT_EQ(ems::Allocate(0, handle), ems::kZeroPages);
  // 60 of the 64 pages go here, so the next request for 5 fails and one for 4 just fits.
  ASSERT_EQ(ems::Allocate(60, handle), ems::kOk);
  EXPECT_EQ(ems::Allocate(5, other), ems::kMorePagesThanFree);
  ASSERT_EQ(ems::Allocate(4, other), ems::kOk);
  EXPECT_EQ(ems::SetHandleName(handle, "SAME"), ems::kOk);
  EXPECT_EQ(ems::SetHandleName(other, "SAME"), ems::kNameExists);
  EXPECT_EQ(ems::SetHandleName(99, "X"), ems::kInvalidHandle);
  EXPECT_EQ(ems::FindNamedHandle("NONE", other), ems::kNameNotFound);
  EXPECT_EQ(ems::Release(99), ems::kInvalidHandle);
}

TEST_F(Ems, WithoutManagerTheRoutinesReturnCleanly) {
  tree.setEnv("TB_EMS", "off");
  EXPECT_EQ(EmsPresent(), 0);
  EXPECT_EQ(EmsFindHandle(EmsNameB(0)), -1);
  EXPECT_EQ(FreeEmsHandlesB(), 0);
  EXPECT_EQ(EmsFreeHandle(1), -1);
  // The manager's code comes back in the high byte of the 16-bit result, in place of a page count.
  EXPECT_EQ(EmsFreePages(), static_cast<int16_t>(ems::kNoManager * 256));
  int handle = 0;
  EXPECT_EQ(ems::Allocate(1, handle), ems::kNoManager);
}

}  // namespace
