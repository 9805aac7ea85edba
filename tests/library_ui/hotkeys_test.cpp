// Hot keys: slots, codes, removal, the function-key list, the key-label line, saving and
// restoring, and a full table that keeps its movement keys.
#include <string>

#include "library/ZHUIHKEY.h"
#include "tests/library_ui/ui_fixture.h"

namespace {

using HotKeys = tbui::ScreenTest;

const std::string kEsc = CharacterKey('\x1b');

TEST_F(HotKeys, HelpAcceptWithEscGivesTheLabelLineAndClearsTheMessageLine) {
  PutField(24, 1, 80, 7, kFieldWrite, "", "AN OLD MESSAGE");
  DefineHotKey(kEsc, kCodeEsc, "Esc=Cancel");
  SetFunctionKeys("Help,,,,Accept");
  ShowKeyLabels();
  EXPECT_EQ(HotKeyCode(ExtendedKey(kCodeF1)), 59);
  EXPECT_EQ(HotKeyCode(ExtendedKey(kCodeF5)), 63);
  EXPECT_EQ(HotKeyCode(ExtendedKey(kCodeF2)), 0);
  EXPECT_EQ(Row(25), " Esc=Cancel F1=Help F5=Accept" + std::string(51, ' '));
  EXPECT_EQ(Attr(25, 1), ColourAttribute(0));
  EXPECT_EQ(Row(24), std::string(80, ' '));

  // A shorter list switches the keys after it off; their labels are no longer shown.
  SetFunctionKeys("Help");
  EXPECT_EQ(HotKeyCode(ExtendedKey(kCodeF5)), 0);
  EXPECT_EQ(KeyLabelLine(), " Esc=Cancel F1=Help");
  SetFunctionKeys("");
  EXPECT_EQ(KeyLabelLine(), " Esc=Cancel");
}

TEST_F(HotKeys, FixedSlotsAndLabelsInTheirOrder) {
  DefineHotKey(ExtendedKey(kCodeUp), kCodeUp, "");  // no label: active, not shown
  DefineHotKey(CharacterKey('\t'), kCodeTab, "Tab=Next");
  DefineHotKey(CharacterKey('\r'), kCodeEnter, "Enter=Accept");
  DefineHotKey(ExtendedKey(kCodeF10), kCodeF10, "Menu bar too long");
  DefineHotKey(kEsc, kCodeEsc, "Esc=Cancel");
  EXPECT_EQ(HotKeySlot(kEnterSlot).code, 13);
  EXPECT_EQ(HotKeySlot(kEscSlot).code, 27);
  EXPECT_EQ(HotKeySlot(10).code, 68);
  EXPECT_EQ(HotKeySlot(13).code, 72);
  EXPECT_EQ(HotKeySlot(14).code, 9);
  EXPECT_EQ(KeyLabelLine(), " Enter=Accept Esc=Cancel F10=Menu bar too Tab=Next");
  EXPECT_EQ(HotKeyCode("\t"), 9);   // a one-character key is padded with a blank
  EXPECT_EQ(HotKeyCode("\tx"), 0);  // compared as two characters
}

TEST_F(HotKeys, RemovingAnOtherKeyKeepsTheRestInOrder) {
  DefineHotKey("a", 101, "A");
  DefineHotKey("b", 102, "B");
  DefineHotKey("c", 103, "C");
  DefineHotKey("b", 0, "");
  EXPECT_EQ(HotKeySlot(13).keyText(), "a ");
  EXPECT_EQ(HotKeySlot(14).keyText(), "c ");
  EXPECT_EQ(HotKeySlot(14).code, 103);
  EXPECT_EQ(HotKeySlot(15).code, 0);
  EXPECT_EQ(HotKeySlot(15).keyText(), std::string(2, '\0'));
  EXPECT_EQ(KeyLabelLine(), " A C");
  DefineHotKey("z", 0, "");  // not registered: nothing changes
  EXPECT_EQ(KeyLabelLine(), " A C");
  DefineHotKey("a", 111, "A2");  // registering again replaces it in place
  EXPECT_EQ(HotKeySlot(13).code, 111);
  EXPECT_EQ(KeyLabelLine(), " A2 C");
}

TEST_F(HotKeys, SaveClearAndRestore) {
  DefineHotKey(kEsc, kCodeEsc, "Esc=Cancel");
  DefineHotKey("q", 5, "Quit");
  ShowKeyLabels();
  HotKeyTable saved;
  SaveHotKeys(saved, 0);
  EXPECT_EQ(HotKeyCode("q"), 5);  // without clear the table stays
  SaveHotKeys(saved, 1);
  EXPECT_EQ(HotKeyCode("q"), 0);
  EXPECT_EQ(HotKeyCode(kEsc), 0);
  ShowKeyLabels();
  EXPECT_EQ(Row(25), std::string(80, ' '));
  RestoreHotKeys(saved);
  EXPECT_EQ(HotKeyCode("q"), 5);
  EXPECT_EQ(Row(25).substr(0, 17), " Esc=Cancel Quit ");
}

// A full table replaced slot 35 for every further key, so the four arrows of a menu run knocked
// each other out. Movement keys now stay: a new key replaces the last entry that is not one.
TEST_F(HotKeys, AFullTableKeepsEveryArrow) {
  for (int i = 0; i < 23; ++i)
    DefineHotKey(ExtendedKey(120 + i), static_cast<int16_t>(200 + i), "");
  EXPECT_EQ(HotKeySlot(35).code, 222);
  const int arrows[] = {kCodeUp, kCodeDown, kCodeLeft, kCodeRight};
  for (int scan : arrows) DefineHotKey(ExtendedKey(scan), static_cast<int16_t>(scan), "");
  for (int scan : arrows) EXPECT_EQ(HotKeyCode(ExtendedKey(scan)), scan) << scan;
  EXPECT_EQ(HotKeySlot(35).code, kCodeUp);     // the first arrow took the last slot ...
  EXPECT_EQ(HotKeySlot(32).code, kCodeRight);  // ... the later ones the slots before it
  // Further keys knock out other keys, never an arrow; re-registering an arrow keeps its slot.
  DefineHotKey("x", 7, "");
  DefineHotKey(ExtendedKey(kCodeUp), kCodeUp, "Up");
  for (int scan : arrows) EXPECT_EQ(HotKeyCode(ExtendedKey(scan)), scan) << scan;
  EXPECT_EQ(HotKeyCode("x"), 7);
  EXPECT_EQ(HotKeySlot(35).labelText(), "Up");
}

}  // namespace
