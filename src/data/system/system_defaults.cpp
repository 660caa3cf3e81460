// The values the system data holds before a System.dat is read, the system
// texts, and the choice tables of the system data.
#include <algorithm>

#include "base/checked_at.h"
#include "base/string_helpers.h"
#include "data/data_context.h"
#include "data/system/system_data.h"
#include "platform/os/text.h"

namespace {

// Texts are found by index. Upgrade inserts old files' missing texts at fixed positions to land
// them where this table has them, and MeasureTextLines reads ranges by index, so reordering this
// table breaks both.
const char* const kDefaultTexts[29] = {
    "ワールド",
    "ステージ",
    "スコア",
    "ハイスコア",
    "トータルスコア",
    "スコア",
    "残り時間",
    "クリア時間",
    "残りHP",
    "残りSP",
    "ステージに挑む",
    "やっぱりやめる",
    "セーブする",
    "やっぱりやめる",
    "オートセーブＯＮ",
    "オートセーブＯＦＦ",
    "保存先が不明です！一度は「セーブ」して下さい！",
    "タイトルへ戻る",
    "やっぱりやめる",
    "しゅうりょう",
    "つづける",
    "リトライ",
    "マップへ戻る",
    "リトライ",
    "マップへ戻る",
    "Vキーでジャンルの切り替え",
    "スペースキーでタイトルへ戻る",
    "スペースキーで終了",
    "F3キーでランキングへ登録",
};

// SetMenu sizes each menu to its table's count and enables every entry.
const char* const kTitleMenu[7] = {"はじめから", "つづきから", "チャレンジ", "フリー",
                                   "リプレイ",   "オプション", "しゅうりょう"};
// The entry Upgrade inserts at 1 for files before 169 carries the same label as entry 1 here.
const char* const kMapMenu[4] = {"セーブ", "オートセーブ", "もどる", "タイトルへ"};
// Entry 0, the colour set, has no label of its own.
const char* const kOptionMenu[6] = {"", "BGM", "SE", "ランキング登録", "ランキング登録名", "もどる"};
// One name per entry mode, copied to m_vecEntryModeName.
const char* const kEntryModes[4] = {"手動登録（登録名入力）", "手動登録（登録名固定）",
                                    "自動登録（登録名入力）", "自動登録（登録名固定）"};

// N comes from the array, so a menu's length follows its table.
template <size_t N>
void SetMenu(std::vector<cCmd>& menu, const char* const (&labels)[N]) {
  menu.resize(N);
  for (size_t i = 0; i < N; ++i) {
    menu[i].enabled = 1;
    menu[i].label = Sjis(labels[i]);
  }
}

}  // namespace

void cSystemData::SetDefaults() {
  // Clear runs first, so members not set below keep whatever Clear gives them.
  Clear();
  m_nExtraLifeScore = 100;
  m_bPauseBackOnly = 1;
  m_bFontLetters = 0;
  m_nFontFace = kDefaultFontFace;
  m_bReplay = 1;
  m_bTitlePicture = 1;
  m_bSlotSelect = 1;
  m_bStoryResetVars = 1;
  m_bStoryRestart = 1;
  m_bPauseToMap = 1;
  m_bChallengeResetVars = 1;
  m_bCourseRestart = 1;
  m_bFreeResetVars = 1;
  m_nColourCycle = 16;

  m_vecCarryOver.assign(25, 0);
  // Of the 25 carry-over flags, only the listed indices are on.
  for (int i : {0, 1, 13, 14, 16, 17, 19, 20, 21}) m_vecCarryOver[i] = 1;
  m_vecCarryReset.assign(25, 0);
  m_vecCarryReset[11] = m_vecCarryReset[12] = 1;

  m_vecStatusItem.resize(5);
  const struct {
    const char* label;
    int width;
  } items[5] = {{"スコア", 4}, {"スコア", 3}, {"HP", 0}, {"SP", 0}, {"人", 2}};
  for (int i = 0; i < 5; ++i) {
    cStatusItem& item = m_vecStatusItem[i];
    item.shown = 1;
    item.icon = 1;
    item.label = Sjis(items[i].label);
    item.width = items[i].width;
    // A threshold of 0 without percent makes TestRowValue true only for values of 0 or less;
    // Upgrade gives old files 33 percent instead.
    item.number = item.threshold = item.percent = 0;
  }

  m_vecRankingRule.resize(4);
  for (int mode = 0; mode < 4; ++mode) {
    // Modes 0 to 2 rank by all five kinds; mode 3 has ranking off and no kinds.
    m_vecRankingRule[mode].on = mode < 3 ? 1 : 0;
    m_vecRankingRule[mode].kinds.assign(5, mode < 3 ? 1 : 0);
  }

  SetMenu(m_vecTitleMenu, kTitleMenu);
  SetMenu(m_vecMapMenu, kMapMenu);
  SetMenu(m_vecOptionMenu, kOptionMenu);
  m_vecEntryModeName.resize(4);
  for (int i = 0; i < 4; ++i) m_vecEntryModeName[i] = Sjis(kEntryModes[i]);

  m_bStoryLivesCarry = 1;
  m_bStoryRetry = 1;
  m_bMapLives = 1;
  m_nCourseCount = 40;
  m_bAllCourses = 1;
  // Lives per play mode, with the fourth mode at 99.
  m_vecLives = {5, 5, 5, 99};
  m_vecInfiniteLives = {1, 1, 1, 1};
  m_bMapBestScore = m_bMenuTotalScore = m_bCourseBestScore = m_bCourseTotalScore = 1;

  m_vecText.resize(29);
  for (int i = 0; i < 29; ++i) m_vecText[i] = Sjis(kDefaultTexts[i]);
  // 17 sound names, all empty.
  m_vecSystemSound.resize(17);
  m_vecMenuBgm.resize(4, 0);
  m_vecMenuBgmLoop.resize(4, 1);

  m_vecIniKey.resize(10);
  const struct {
    const char* key;
    int kind;
    int number;
  } keys[10] = {{"Direct3D", 0, 2},      {"WindowMode", 0, 0},   {"Bpp", 0, 0},
                {"VSync", 0, 2},         {"D3D_FontCache", 0, 0}, {"DD_FontCache", 0, 1},
                {"DD_VideoStretch", 0, 0}, {"ShowFps", 0, 1},    {"FreeStage", 1, 0},
                {"English", 0, 0}};
  for (int i = 0; i < 10; ++i) {
    m_vecIniKey[i].key = keys[i].key;
    m_vecIniKey[i].kind = keys[i].kind;
    m_vecIniKey[i].number = keys[i].number;
    m_vecIniKey[i].text.clear();
  }

  // The same depths Upgrade gives files before 670.
  m_nD3DDepth = 0;
  m_nDDDepth = 2;
}

int MeasureTextLines(int x, int first, int count, int blank) {
  // With no lines the box edge is x itself.
  if (count <= 0) return x;
  const cSystemData& data = *CurrentData().systemData;
  int widest = 0;
  // The box is as wide as the longest text in the range, counted by CountChars.
  for (int i = first; i < first + count; ++i)
    widest = std::max(widest, CountChars(CheckedAt(data.m_vecText, i)));
  // Example: widest 10 and blank set give (10+1)*16/2 = 88, so the edge is x-88.
  return x - (widest + (blank ? 1 : 0)) * 16 / 2;
}

// 122 face names and an empty end entry; FontFaceName never picks the end entry, and index 60 is
// the default face.
const char* const FontNameTable[kFontFaceCount + 1] = {
    "System", "Terminal", "FixedSys", "Roman", "Script", "Modern", "Small Fonts", "MS Serif",
    "WST_Czec", "WST_Engl", "WST_Fren", "WST_Germ", "WST_Ital", "WST_Span", "WST_Swed",
    "Courier", "MS Sans Serif", "Marlett", "Arial", "Arial CE", "Arial CYR", "Arial Greek",
    "Arial TUR", "Arial Baltic", "Courier New", "Courier New CE", "Courier New CYR",
    "Courier New Greek", "Courier New TUR", "Courier New Baltic", "Lucida Console",
    "Lucida Sans Unicode", "Times New Roman", "Times New Roman CE", "Times New Roman CYR",
    "Times New Roman Greek", "Times New Roman TUR", "Times New Roman Baltic", "Wingdings",
    "Symbol", "Verdana", "Arial Black", "Comic Sans MS", "Impact", "Georgia",
    "Franklin Gothic Medium", "Palatino Linotype", "Tahoma", "Trebuchet MS", "Webdings",
    "Estrangelo Edessa", "Gautami", "Latha", "Mangal", "MV Boli", "Raavi", "Shruti", "Tunga",
    "Sylfaen", "ＭＳ ゴシック", "ＭＳ Ｐゴシック", "MS UI Gothic", "ＭＳ 明朝", "ＭＳ Ｐ明朝",
    "Microsoft Sans Serif", "Gulim", "GulimChe", "Dotum", "DotumChe", "Batang", "BatangChe",
    "Gungsuh", "GungsuhChe", "SimSun", "NSimSun", "SimSun-PUA", "SimHei", "MingLiU",
    "PMingLiU", "Arial Narrow", "Book Antiqua", "Bookman Old Style", "Century",
    "Century Gothic", "Garamond", "MS Outlook", "HGｺﾞｼｯｸE", "HGPｺﾞｼｯｸE", "HGSｺﾞｼｯｸE",
    "HG丸ｺﾞｼｯｸM-PRO", "HG創英角ｺﾞｼｯｸUB", "HGP創英角ｺﾞｼｯｸUB", "HGS創英角ｺﾞｼｯｸUB",
    "HG創英角ﾎﾟｯﾌﾟ体", "HGP創英角ﾎﾟｯﾌﾟ体", "HGS創英角ﾎﾟｯﾌﾟ体", "HG正楷書体-PRO", "InMusicSym",
    "Kartika", "Vrinda", "メイリオ", "MT Extra", "HGｺﾞｼｯｸM", "HGPｺﾞｼｯｸM", "HGSｺﾞｼｯｸM",
    "HG行書体", "HGP行書体", "HGS行書体", "HG教科書体", "HGP教科書体", "HGS教科書体", "HG明朝B",
    "HGP明朝B", "HGS明朝B", "HG明朝E", "HGP明朝E", "HGS明朝E", "HG創英ﾌﾟﾚｾﾞﾝｽEB",
    "HGP創英ﾌﾟﾚｾﾞﾝｽEB", "HGS創英ﾌﾟﾚｾﾞﾝｽEB", "OCRB", "Sydnie", ""};
// Like the other choice tables, this one ends with an empty entry.
const char* const PaletteModeNameTable[3] = {"256色(8bit) カラーパレットあり",
                                             "1677万色(24bit) カラーパレットなし", ""};
const char* const DDDepthNameTable[4] = {"32bit(1677万色)", "16bit(32768色)", "8bit(256色)", ""};
const char* const D3DDepthNameTable[3] = {"32bit(1677万色)", "16bit(32768色)", ""};
