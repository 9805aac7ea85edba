// The workstation questions screen, its help box, the diskette prompts and the copies of
// COMMAND.COM and MODE from the boot drive or the DOS directory.
#include "install/ZHYLWKST.h"

#include <utility>

#include "install/ZHYLDOSV.h"
#include "install/ZHYLRCFG.h"
#include "library/ZHSTRING.h"
#include "library/ZHUIDLG.h"
#include "library/ZHUIEDIT.h"
#include "library/ZHUIHKEY.h"
#include "library/ZHUISCRN.h"
#include "platform/console/console.h"

namespace {

// Asks three workstation questions, stores the answers in the shared installation context, and
// copies COMMAND.COM and MODE to the product's directories. AskWorkstationQuestions alternates
// between editing and checking until the answers pass; F1 shows the help box, and Esc goes to
// CancelInstallation. FindModeOnBootDrive and AskDosPath each fill the one record behind
// Sources(), then call the copy routines, which read their sources from it. The record must
// therefore be filled before a copy routine runs, and both finders blank it again when they end.
constexpr int kTextColour = 1;
constexpr int kAnswerColour = 2;
constexpr int kEditColour = 3;
constexpr int kPromptBoxColour = 4;
constexpr int kHelpBoxColour = 8;

constexpr int kAnswerColumn = 66;
constexpr int kQuestions = 3;
constexpr int kBootDriveQuestion = 2;
struct Prompt {
  int row, column;
  const char* text;
};
// The order is that of the array in Answer, and the boot drive must stay at index
// kBootDriveQuestion. The columns right-align the texts: 20 + 44 characters, 13 + 51 and 35 + 29
// all end just before column 64, two columns short of the answer at 66.
constexpr Prompt kPrompts[kQuestions] = {
    {5, 20, "Is this Workstation Part of a Network? (Y/N)"},
    {7, 13, "Do You Need a Diskette to Boot this Computer? (Y/N)"},
    {9, 35, "Which Drive Do You Boot From?"},
};

constexpr int kDosPathRow = 10, kDosPathColumn = 47, kDosPathWidth = 20;

constexpr char kCommandCom[] = "COMMAND.COM";
constexpr char kModeCom[] = "MODE.COM";
constexpr char kModeExe[] = "MODE.EXE";
constexpr char kDosDirectory[] = "C:\\DOS";

// Where COMMAND.COM and MODE are copied from; blank until a source is found.
struct CopySources {
  std::string commandCom;  // a drive letter
  std::string modeCom;     // "A:" or a directory without its final "\"
  std::string modeExe;
};

CopySources& Sources() {
  static CopySources sources;
  return sources;
}

// Returns a reference into the installation context, so an assignment by EditAnswers changes the
// installer's own answer and needs no later copying back.
std::string& Answer(int question) {
  InstallContext& c = Install();
  std::string* answers[kQuestions] = {&c.networkAnswer, &c.bootDisketteAnswer, &c.bootDrive};
  return *answers[question];
}

bool IsYesNo(const std::string& answer) {
  return answer == "Y" || answer == "N";
}

// Accepts exactly one capital letter, so a blank, a lower-case letter or "C:" fails.
bool IsDriveLetter(const std::string& answer) {
  return answer.size() == 1 && answer[0] >= 'A' && answer[0] <= 'Z';
}

// The drive is a bare letter: "A" and MODE.COM give A:\MODE.COM.
bool FileOn(const std::string& drive, const char* name) {
  return FileCount(drive + ":\\" + name) > 0;
}

void WriteText(int row, int column, std::string_view text) {
  PutField(row, column, static_cast<int>(text.size()), kTextColour, kFieldWrite, "", text);
}

void ShowAnswer(int question) {
  PutField(kPrompts[question].row, kAnswerColumn, 1, kAnswerColour, kFieldWrite, "",
           Answer(question));
}

// The title bar, Esc and the function keys of the installer's screens.
void DrawScreenFrame(std::string_view functionKeys) {
  DrawTitleBar(FamilyTitle());
  DefineHotKey(CharacterKey('\x1b'), kCodeEsc, "Esc=Cancel");
  SetFunctionKeys(functionKeys);
  ShowKeyLabels();
}

void DrawQuestionsScreen() {
  DrawScreenFrame("Help,,,,Accept");
  for (int q = 0; q < kQuestions; ++q) {
    WriteText(kPrompts[q].row, kPrompts[q].column, kPrompts[q].text);
    ShowAnswer(q);
  }
}

// The editing cycle over the three answers; returns F1 or F5, cancels on Esc.
int16_t EditAnswers() {
  int question = 0;
  for (;;) {
    int16_t code = 0;
    std::string value =
        InputField(kPrompts[question].row, kAnswerColumn, 1, kEditColour, kFieldWrite, "U", code);
    // An empty entry is stored as one blank, which fails both the Y/N check and the drive letter
    // check.
    Answer(question) = value.empty() ? " " : value.substr(0, 1);
    ShowAnswer(question);
    // F1 and F5 leave from whichever question is being edited, after its value is stored but
    // before it is checked. Answers not yet visited may still be invalid, which is why
    // AnswersAccepted tests all three.
    if (code == kCodeF1 || code == kCodeF5) return code;
    if (code == kCodeEsc) CancelInstallation();
    // A valid answer moves on, and a valid boot drive wraps round to the first question. An
    // invalid one keeps the same question in the editor without a message.
    if (question < kBootDriveQuestion) {
      if (IsYesNo(Answer(question))) ++question;
    } else if (IsDriveLetter(Answer(question))) {
      question = 0;
    }
  }
}

// The checks on F5; false after a message (the answers are edited again).
bool AnswersAccepted() {
  const InstallContext& c = Install();
  if (!IsYesNo(c.networkAnswer) || !IsYesNo(c.bootDisketteAnswer)) {
    MessageBox(" Invalid Entry in Yes/No Field, Must Enter Y or N. ");
    return false;
  }
  if (!IsDriveLetter(c.bootDrive)) {
    MessageBox(" Invalid Boot Drive Entered. ");
    return false;
  }
  // Without a boot diskette the drive is not searched at all. With one, COMMAND.COM must be on it.
  if (c.bootDisketteAnswer != "Y" || FileOn(c.bootDrive, kCommandCom)) return true;
  // The boot diskette shares the drive with the release diskette, so a missing COMMAND.COM calls
  // for a swap, not for another answer. The prompt returns only once the file is found, so no
  // second check is needed.
  if (c.bootDrive == UpperCase(c.sourceDrive)) {
    PromptBootDiskette();
    return true;
  }
  MessageBox(" COMMAND.COM not found on drive " + c.bootDrive + " |" +
             " Enter the drive used to boot this computer. ");
  return false;
}

// The prompt of a diskette swap: a beep and a box with "Continue".
void DisketteBox(const std::string& text) {
  con::Beep();
  DialogStyle style;
  style.colour = kPromptBoxColour;
  int16_t top = 10, bottom = 14, left = 14, right = 66;
  DialogBox(text, style, top, bottom, left, right, "Continue");
}

// Prompts until the drive is ready and holds the file; nothing when it holds it already.
void PromptUntilFound(const std::string& drive, const char* name, const std::string& text) {
  if (FileOn(drive, name)) return;
  do {
    DisketteBox(text);
  } while (!(DriveReady(drive) == -1 && FileOn(drive, name)));
}

// The name is appended directly, so both directory strings must already end with a separator.
void CopyToProductDirectories(const std::string& source, const char* name) {
  CopyThroughBuffer(source, ProgramDirectory() + name);
  CopyThroughBuffer(source, FamilyDirectory() + name);
}

// The MODE sources that are still blank, from the root of the boot drive.
void LookForModeOnBootDrive() {
  CopySources& s = Sources();
  const std::string& boot = Install().bootDrive;
  // Only a blank source is filled, so an earlier find is kept. The value has no final "\" because
  // CopyModeProgram adds it.
  if (s.modeCom.empty() && FileOn(boot, kModeCom)) s.modeCom = boot + ":";
  if (s.modeExe.empty() && FileOn(boot, kModeExe)) s.modeExe = boot + ":";
}

// The DOS path typed at the prompt, until F5; Esc cancels.
std::string EditDosPath() {
  for (;;) {
    int16_t code = 0;
    std::string path =
        InputField(kDosPathRow, kDosPathColumn, kDosPathWidth, kEditColour, kFieldWrite, "U", code);
    if (code == kCodeEsc) CancelInstallation();
    // Keys other than Esc and F5 start the field again. An entry of blanks is trimmed to empty,
    // which AskDosPath takes to mean that DOS is in the path.
    if (code == kCodeF5) return TrimAll(path);
  }
}

void DrawDosPathScreen() {
  DrawScreenFrame(",,,,Accept");
  const char* lines[] = {"If DOS is NOT in your path enter the DOS path.",
                         "If DOS IS in your path press F5 to continue installing.",
                         "An Example of a DOS path is: C:\\DOS"};
  std::string first = FamilyProductName() + " Requires the DOS Program MODE.COM.";
  PutField(5, 10, 69, kTextColour, kFieldWrite, "", first);
  for (int i = 0; i < 3; ++i) PutField(6 + i, 10, 69, kTextColour, kFieldWrite, "", lines[i]);
  WriteText(kDosPathRow, 10, "Enter the path to the DOS directory");
}

}  // namespace

// The questions are drawn again only after the help box; refused answers go straight back to the
// editor.
void AskWorkstationQuestions() {
  DrawQuestionsScreen();
  for (;;) {
    if (EditAnswers() == kCodeF1) {
      InstallHelpScreen();
      DrawQuestionsScreen();
    } else if (AnswersAccepted()) {
      return;
    }
  }
}

void InstallHelpScreen() {
  DialogStyle style;
  style.colour = kHelpBoxColour;
  int16_t top = 7, bottom = 20, left = 15, right = 63;
  DialogBox(std::string("       ========= Help Screen ========") +
                "|| The Information Requested is Necessary to " +
                "| Continue the Installation Process.  Consult" +
                "| Your System Administrator If You Are Unsure" +
                "| of the Proper Response to these Questions." +
                "| Press <F5> to Continue Installation or" + "| <ESCAPE> to Cancel the Process." +
                "|| Press <Enter> to Leave this Help Screen.",
            style, top, bottom, left, right);
}

void PromptBootDiskette() {
  const InstallContext& c = Install();
  PromptUntilFound(c.bootDrive, kCommandCom,
                   " Remove Your VOL001 Release Diskette from Drive " + c.sourceDrive + ":" +
                       "| Insert Your BOOT Diskette into Drive " + c.bootDrive + ":");
}

void PromptReleaseDiskette() {
  const InstallContext& c = Install();
  PromptUntilFound(c.sourceDrive, kReleaseMarker,
                   " Remove Your BOOT Diskette from Drive " + c.bootDrive +
                       "| Insert Your VOL001 Release Diskette into Drive " + c.sourceDrive + ":");
}

void FindModeOnBootDrive() {
  CopySources& s = Sources();
  const std::string& boot = Install().bootDrive;
  if (FileOn(boot, kCommandCom)) s.commandCom = boot;
  LookForModeOnBootDrive();
  // MODE.COM and MODE.EXE are settled separately, so one may come from the boot drive and the
  // other from C:\DOS. The boot drive's root has precedence.
  if (s.modeCom.empty() || s.modeExe.empty()) {
    std::string dos = std::string(kDosDirectory) + "\\";
    if (s.modeCom.empty() && FileCount(dos + kModeCom) > 0) s.modeCom = kDosDirectory;
    if (s.modeExe.empty() && FileCount(dos + kModeExe) > 0) s.modeExe = kDosDirectory;
  }
  CopyCommandCom();
  if (s.modeCom.empty() || s.modeExe.empty()) LookForModeOnBootDrive();
  CopyModeProgram();
  // LookForModeOnBootDrive skips sources already set, so values left here would be reused by a
  // later search.
  s = CopySources{};
}

void AskDosPath() {
  CopySources& s = Sources();
  DrawDosPathScreen();
  for (;;) {
    std::string path = EditDosPath();
    s.commandCom = Install().bootDrive;
    // COMMAND.COM is copied before the path is judged, so this happens even when the path is
    // empty.
    CopyCommandCom();
    // This test must come before path.back(), which is undefined on an empty string.
    if (path.empty()) break;  // DOS is on the search path: MODE is not copied
    if (path.back() != '\\') path += '\\';
    bool com = FileCount(path + kModeCom) > 0, exe = FileCount(path + kModeExe) > 0;
    if (com || exe) {
      (com ? s.modeCom : s.modeExe) = path.substr(0, path.size() - 1);
      CopyModeProgram();
      break;
    }
    ModeNotFoundMessage(path);
    PutField(kDosPathRow, kDosPathColumn, kDosPathWidth, kEditColour, kFieldWrite, "", "");
  }
  s = CopySources{};
}

void ModeNotFoundMessage(const std::string& path) {
  MessageBox(" MODE not found on " + path + " |" + " Enter the path to DOS Directory. ");
}

void CopyCommandCom() {
  const CopySources& s = Sources();
  std::string source = s.commandCom + ":\\" + kCommandCom;
  // When both letters name the same drive, in either case, the root copy is skipped, as the file
  // would be copied onto itself. The two product directories get theirs regardless.
  if (UpperCase(s.commandCom) != UpperCase(Install().destinationDrive))
    CopyThroughBuffer(source, DestinationRoot() + kCommandCom);
  CopyToProductDirectories(source, kCommandCom);
}

void CopyModeProgram() {
  const CopySources& s = Sources();
  const std::pair<std::string, const char*> programs[] = {{s.modeCom, kModeCom},
                                                          {s.modeExe, kModeExe}};
  // A blank source means that program was not found and is skipped. "A:" with MODE.COM becomes
  // A:\MODE.COM.
  for (const auto& [source, name] : programs)
    if (!source.empty()) CopyToProductDirectories(source + "\\" + name, name);
}
