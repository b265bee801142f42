// Every fixed id of the program: menu and tool-bar commands, dialogs, controls,
// string resources and help contexts. Code names these; it never repeats the numbers.
#pragma once

namespace ids {

// Resource ids of menus, accelerator tables, icons and bitmaps.
namespace res {
inline constexpr int MenuZelkan = 100;
inline constexpr int MenuMorvid = 101;
inline constexpr int MenuSpectrum = 200;
inline constexpr int IconMain = 1001;
inline constexpr int IconDocument = 1002;
inline constexpr int IconSpectrum = 1004;
inline constexpr int BitmapStatusAbout = 104;
} // namespace res

// Menu, accelerator and tool-bar commands; hint strings share these numbers.
namespace cmd {
inline constexpr int ToolbarPosition = 150;
inline constexpr int VoicePlay = 151;
inline constexpr int VoiceStop = 152;
inline constexpr int VoiceRecord = 153;
inline constexpr int Tune = 200;
inline constexpr int StepUp = 201;
inline constexpr int StepDown = 202;
inline constexpr int Communications = 203;
inline constexpr int Sonvira = 204;
inline constexpr int Password = 206;
inline constexpr int PowerSave = 208;
inline constexpr int PriorityInterval = 209;
inline constexpr int Attenuator = 210;
inline constexpr int Monitor = 211;
inline constexpr int AutoMode = 212;
inline constexpr int SearchOperation = 300;
inline constexpr int SearchExpert = 301;
inline constexpr int HitLog = 305;  // the hit log window of searches and scans
inline constexpr int ScanOperation = 400;
inline constexpr int SelectScan = 401;
inline constexpr int ScanExpert = 403;
inline constexpr int DeleteBankFirstUpper = 407;  // Bank A .. Bank J: 407..416
inline constexpr int DeleteBankFirstLower = 417;  // Bank a .. Bank j: 417..426
inline constexpr int DeleteAllBanks = 427;
inline constexpr int DeleteBankFirstDigit = 430;  // Bank 0 .. Bank 9: 430..439
inline constexpr int DeleteBankLast = 439;
inline constexpr int GetFromRx = 500;
inline constexpr int SendToRx = 501;
inline constexpr int CompareWithRx = 502;
// Writes only what differs from what the receiver is known to hold.
inline constexpr int SendChangesToRx = 503;
// The setting: every Send reads each item back after writing it.
inline constexpr int VerifyAsItGoes = 504;
// CHIRP CSV channel lists of memory documents.
inline constexpr int ImportChirp = 520;
inline constexpr int ExportChirp = 521;
inline constexpr int ClearItem = 600;
inline constexpr int ModifyItem = 601;
inline constexpr int Check = 602;
inline constexpr int Renumber = 603;
inline constexpr int SortByFrequency = 604;
inline constexpr int SortByComment = 605;
inline constexpr int Duplicates = 606;
// The Edit menu's items; Alt+Backspace reaches undo as EditUndo, whose number the Edit
// popup's hint holds.
inline constexpr int Undo = 607;
inline constexpr int Redo = 608;
inline constexpr int SaveDesktop = 22203;
inline constexpr int SaveDesktopAs = 22204;
inline constexpr int LoadDesktop = 22205;
inline constexpr int Exit = 24310;
inline constexpr int EditUndo = 24321;
inline constexpr int Cut = 24322;
inline constexpr int Copy = 24323;
inline constexpr int Paste = 24324;
inline constexpr int Delete = 24325;
inline constexpr int Clear = 24326;
inline constexpr int AddItem = 24327;
inline constexpr int ModifyItemAlt = 24328;
inline constexpr int FileNew = 24331;
inline constexpr int FileOpen = 24332;
inline constexpr int FileSave = 24333;
inline constexpr int FileSaveAs = 24334;
inline constexpr int Print = 24337;
inline constexpr int PrintSetup = 24338;
inline constexpr int FileClose = 24339;
inline constexpr int Find = 24351;      // Ctrl+F
inline constexpr int FindNext = 24353;  // F3
inline constexpr int Cascade = 24361;
inline constexpr int Tile = 24362;
inline constexpr int ArrangeIcons = 24364;
inline constexpr int CloseAll = 24365;
inline constexpr int HelpContents = 24381;
inline constexpr int HelpUsing = 24382;
inline constexpr int HelpBrindal = 24383;
inline constexpr int About = 24389;
// Spectrum display menu.
inline constexpr int SpectrumHelp = 25001;
inline constexpr int SpectrumClear = 25002;
inline constexpr int SpectrumPrint = 25003;
inline constexpr int SpectrumPeakHold = 25004;
inline constexpr int SpectrumHistory = 25005;
inline constexpr int SpectrumExportPicture = 25006;
inline constexpr int SpectrumExportData = 25007;
} // namespace cmd

// Hint strings of popup menus (id of the popup's first item minus one) and others
// that have no command of their own.
namespace str {
inline constexpr int HintSetup = 199;
inline constexpr int HintSearch = 299;
inline constexpr int HintScan = 399;
inline constexpr int HintEdit = 24321;
inline constexpr int HintFile = 24330;
inline constexpr int HintWindow = 24360;
inline constexpr int HintHelp = 24380;
inline constexpr int HintDocuments = 65535;
inline constexpr int AutoAddPrompt = 24327;    // not in the string table: the prompt stays empty
inline constexpr int AutoModifyPrompt = 24328; // "Edit the line of text"
} // namespace str

// The window (system) menu's commands, whose hints the frame shows as well.
namespace sys {
inline constexpr int Size = 61440;
inline constexpr int Move = 61456;
inline constexpr int Minimize = 61472;
inline constexpr int Maximize = 61488;
inline constexpr int NextWindow = 61504;
inline constexpr int Close = 61536;
inline constexpr int Restore = 61728;
inline constexpr int TaskList = 61744;
} // namespace sys

// Dialog resources. A dialog's help context is its own id unless noted.
namespace dlg {
inline constexpr int ExpertZelkan = 5000;
inline constexpr int ExpertMorvid = 5001;
inline constexpr int MemEdit = 20000;
inline constexpr int SchEdit = 20100;
inline constexpr int Search = 20200;
inline constexpr int Scan = 20300;
inline constexpr int SelScan = 20320;
inline constexpr int PassEdit = 20400;
inline constexpr int Simple = 21000;
inline constexpr int Cancel = 21100;
inline constexpr int About = 22000;
inline constexpr int CommZelkan = 22001;
inline constexpr int CommMorvid = 22002;
inline constexpr int Priority = 22008;
inline constexpr int Power = 22011;
inline constexpr int Tune = 22100;
inline constexpr int Input = 32514;        // TInputDialog and TextInputDlg share the form
inline constexpr int PrintProgress = 32599;
} // namespace dlg

// Help contexts that are not a dialog id.
namespace help {
inline constexpr int Password = 10000;  // TextInputDlg with the password rule
inline constexpr int Spectrum = 11001;
} // namespace help

// Controls. Buttons shared by every dialog first, then one namespace per dialog.
namespace ctl {
inline constexpr int Ok = 1;
inline constexpr int Cancel = 2;
inline constexpr int Help = 998;

namespace expert {  // 5000, 5001
inline constexpr int LevelBar = 5001;
inline constexpr int LevelOff = 5002;
inline constexpr int AudioSquelch = 5003;
inline constexpr int DelayBar = 5004;
inline constexpr int DelayOff = 5005;
inline constexpr int DelayHold = 5006;
inline constexpr int FreeBar = 5007;
inline constexpr int FreeOff = 5008;
inline constexpr int LevelText = 5009;
inline constexpr int DelayText = 5010;
inline constexpr int FreeText = 5011;
} // namespace expert

namespace comm {  // 22001, 22002
inline constexpr int Baud2400 = 2400;
inline constexpr int Baud4800 = 4800;
inline constexpr int Baud9600 = 9600;
inline constexpr int XonXoff = 5;
inline constexpr int HandshakeNone = 6;
inline constexpr int PortList = 7;
inline constexpr int DelimCR = 8;
inline constexpr int DelimCRLF = 9;
inline constexpr int DelimLF = 10;
inline constexpr int DelimNone = 11;
inline constexpr int ExactWaits = 12;  // "Wait the full time for every reply"
inline constexpr int Device = 13;      // "De&vice:", any device path
} // namespace comm

namespace memedit {  // 20000
inline constexpr int Frequency = 20001;
inline constexpr int Step = 20002;
inline constexpr int Mode = 20003;
inline constexpr int Attenuator = 20004;
inline constexpr int Comment = 20005;
inline constexpr int Next = 20006;
} // namespace memedit

namespace schedit {  // 20100
inline constexpr int Lower = 20101;
inline constexpr int Upper = 20102;
inline constexpr int Step = 20103;
inline constexpr int AutoMode = 20104;
inline constexpr int Mode = 20105;
inline constexpr int Attenuator = 20106;
inline constexpr int Comment = 20107;
} // namespace schedit

namespace search {  // 20200
inline constexpr int Sonvira = 20201;
inline constexpr int Start = 20202;
inline constexpr int Stop = 20203;
inline constexpr int Available = 20204;
inline constexpr int Selected = 20205;
inline constexpr int Add = 20206;
inline constexpr int Del = 20207;
inline constexpr int All = 20208;
inline constexpr int Pass = 20210;
inline constexpr int Expert = 20211;
inline constexpr int Spectrum = 20212;
inline constexpr int Skip = 20213;
inline constexpr int HitLog = 20214;  // our own: "Hit Log..."
} // namespace search

namespace scan {  // 20300 and 20320
inline constexpr int Sonvira = 20301;
inline constexpr int Start = 20302;
inline constexpr int Stop = 20303;
inline constexpr int Available = 20304;
inline constexpr int Selected = 20305;
inline constexpr int Add = 20306;
inline constexpr int Del = 20307;
inline constexpr int All = 20308;
inline constexpr int Pass = 20310;
inline constexpr int Expert = 20311;
inline constexpr int Skip = 20312;
inline constexpr int HitLog = 20314;  // our own: "Hit Log..." of the scan
} // namespace scan

namespace passedit {  // 20400
inline constexpr int Frequency = 20401;
} // namespace passedit

namespace selscan {  // 20320, besides the scan's controls
inline constexpr int Status = 20321;  // our own: how long it has run, the last signal
} // namespace selscan

namespace simple {  // 21000
inline constexpr int Text = 21001;
} // namespace simple

namespace cancel {  // 21100
inline constexpr int Text = 21101;
inline constexpr int Progress = 21102;  // our own: what the work is doing, how far
} // namespace cancel

namespace about {  // 22000
inline constexpr int Version = 22003;
inline constexpr int Type = 22004;
inline constexpr int Copyright = 22005;
inline constexpr int Distribution = 22006;
inline constexpr int SpecialBuild = 22007;
} // namespace about

namespace priority {  // 22008
inline constexpr int Bar = 22009;
inline constexpr int Text = 22010;
} // namespace priority

namespace power {  // 22011
inline constexpr int DelayBar = 22012;
inline constexpr int DelayText = 22013;
inline constexpr int SaveOff = 22014;
inline constexpr int CycleBar = 22015;
inline constexpr int CycleText = 22016;
} // namespace power

namespace tune {  // 22100
inline constexpr int Frequency = 22101;
inline constexpr int Step = 22102;
inline constexpr int Mode = 22103;
inline constexpr int Attenuator = 22104;
inline constexpr int AutoMode = 22105;
inline constexpr int Service = 22106;  // the band plan's service beside the frequency
} // namespace tune

namespace input {  // 32514
inline constexpr int Edit = 4090;
inline constexpr int Prompt = 4091;
} // namespace input

namespace printing {  // 32599
inline constexpr int JobName = 101;
inline constexpr int Printer = 102;
inline constexpr int PageCount = 103;
inline constexpr int PageText = 104;
} // namespace printing
namespace hitlog {  // the hit log window
inline constexpr int Table = 26001;
inline constexpr int SaveCsv = 26002;
inline constexpr int Store = 26003;
inline constexpr int Pass = 26004;
} // namespace hitlog
namespace chirp {  // the CHIRP import report
inline constexpr int IntoEmpty = 26101;
inline constexpr int AtLocations = 26102;
} // namespace chirp

} // namespace ctl

// The MDI client's poll timer.
namespace timer {
inline constexpr int Poll = 1234;
inline constexpr int PollIntervalMs = 150;
} // namespace timer

} // namespace ids
