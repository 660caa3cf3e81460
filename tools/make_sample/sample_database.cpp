// The sample game's database: a hero and two enemies' animation sets, a few
// animations, a sword, effects, sounds and music.
#include <array>

#include "data/database/database.h"
#include "data/tables/path_table.h"
#include "make_sample/compare.h"
#include "make_sample/sample.h"
#include "make_sample/sample_effects.h"
#include "platform/os/files.h"
#include "platform/os/text.h"

namespace {

// Kept at namespace scope because WriteDatabase stores its address in game.context.database, so
// the pointer must stay valid after that call returns.
cDatabase sampleDatabase;

// One animation frame showing cell for duration; hold defaults to 0 and is set to 1 only on the
// first frame of the jump animation.
cEdAnimeFrame Frame(int cell, int duration, int hold = 0) {
  cEdAnimeFrame f;
  f.cell = cell;
  f.duration = duration;
  f.hold = hold;
  return f;
}

cEdAnime Anime(const char* name, std::vector<cEdAnimeFrame> frames) {
  cEdAnime a;
  a.name = Sjis(name);
  a.frames = std::move(frames);
  return a;
}

// Builds any list entry that has a name and a file path; the index-0 entries named なし pass an
// empty file.
template <class T>
T Named(const char* name, const char* file) {
  T entry;
  entry.name = Sjis(name);
  entry.file = file;
  return entry;
}

// Sets the entry's kind and copies all five params into e.param in order; passing {}
// value-initializes the array, so every parameter is zero.
template <class T>
T EffectKind(const char* name, int kind, std::array<int, 5> params) {
  T e;
  e.name = Sjis(name);
  e.kind = kind;
  std::copy(params.begin(), params.end(), e.param);
  return e;
}

// After the first entries: one of every draw-effect kind for the effects
// stage (running time in tenths, start value, end value, P1, P2), then its
// defeat effect.
constexpr int kFirstKindEntry = 3;
// Appends one entry per draw-effect kind, using the loop index as the kind, so the table must stay
// in kind order; called right after the three first charaEffects entries, kind k lands at index 3
// + k (kind 0 at 3, kind 16 at 19) and the defeat entry at 20.
void AddDrawEffectKinds(std::vector<cEdCharaEffect>& list) {
  struct Kind {
    const char* name;
    std::array<int, 5> params;
  } kinds[kSampleDrawEffectKinds] = {
      {"そのまま", {10, 0, 0, 0, 0}},     {"破裂", {20, 0, 16, 0, 0}},       {"分割（横）", {20, 0, 12, 4, 0}},
      {"分割（縦）", {20, 0, 12, 4, 0}},  {"波（横）", {20, 4, 4, 2, 2}},    {"波（縦）", {20, 4, 4, 2, 2}},
      {"点滅", {20, 4, 4, 0, 0}},         {"回転A", {20, 0, 360, 0, 0}},     {"回転B", {20, 0, 360, 0, 0}},
      {"回転（奥）", {20, 0, 64, 0, 0}},  {"円", {20, 4, 24, 1, 0}},         {"拡大", {20, 16, 48, 0, 0}},
      {"レンズ", {20, 4, 12, 0, 0}},      {"色変化", {20, 1, 4, 31, 0}},     {"半透明", {20, 6, 6, 0, 0}},
      {"モザイク", {20, 1, 8, 0, 0}},     {"ぼかし", {20, 1, 4, 0, 0}},
  };
  for (int k = 0; k < kSampleDrawEffectKinds; ++k)
    list.push_back(EffectKind<cEdCharaEffect>(kinds[k].name, k, kinds[k].params));
  // Pushed last so that its index equals SampleDefeatEffectNumber(), 3 + 17 = 20.
  list.push_back(EffectKind<cEdCharaEffect>("やられ", 1, {10, 0, 24, 0, 0}));
}

}  // namespace

// No range check: kind 5 gives entry 8, and a kind outside 0..16 names some other entry.
int SampleDrawEffectNumber(int kind) { return kFirstKindEntry + kind; }
int SampleDefeatEffectNumber() { return kFirstKindEntry + kSampleDrawEffectKinds; }

namespace {

void BuildDatabase(cDatabase& db) {
  // Defaults first, then each list below is replaced as a whole.
  db.SetDefaults();
  const char* const sets[] = {"勇者", "スライム", "コウモリ"};
  db.animeSets.assign(3, cEdAnimeSet());
  // All three sets share the same four animations: cell 0 still, cells 1 and 2 alternating every
  // 2, cell 3 still, and cells 3 and 4 alternating.
  for (int i = 0; i < 3; ++i) {
    cEdAnimeSet& set = db.animeSets[i];
    set.name = Sjis(sets[i]);
    set.animations[0].frames = {Frame(0, 5)};
    set.animations[1].frames = {Frame(1, 2), Frame(2, 2)};
    set.animations[2].frames = {Frame(3, 5)};
    set.animations[3].frames = {Frame(3, 2), Frame(4, 2)};
  }
  db.animes = {Anime("なし", {Frame(0, 1)}),
               Anime("アクションA", {Frame(5, 1), Frame(6, 1), Frame(7, 2)}),
               Anime("ジャンプ", {Frame(8, 2, 1), Frame(9, 3)})};

  db.bmpCharaExc = {Named<cEdBmpCharaExc>("なし", ""),
                    Named<cEdBmpCharaExc>("大ボス", "bmp\\chara_sp\\boss.bmp")};
  db.bmpCharaExc[1].largeCells = 1;
  db.bmpCharaExc[1].cellWidth = 2;

  db.swordTypes.assign(2, cEdSwordType());
  db.swordTypes[1].name = Sjis("ショートソード");
  db.swordTypes[1].picture0 = "bmp\\sword\\short_l.bmp";
  db.swordTypes[1].picture1 = "bmp\\sword\\short_r.bmp";
  cEdSwordPart swing;
  swing.x = 24;
  swing.width = swing.height = 32;
  swing.duration = 1;
  // Both swing parts share position, size and duration; the second takes its picture from srcX 32,
  // one part width further along.
  db.swordTypes[1].parts = {swing, swing};
  db.swordTypes[1].parts[1].srcX = 32;

  db.effects = {Named<cEdEffect>("なし", ""), Named<cEdEffect>("爆発", "bmp\\effect\\explosion.bmp")};
  db.effects[1].frames.assign(4, cEdEffectFrame());
  // The explosion plays cells 0 to 3 in order.
  for (int i = 0; i < 4; ++i) db.effects[1].frames[i].cell = i;

  db.charaEffects = {EffectKind<cEdCharaEffect>("なし", 0, {}),
                     EffectKind<cEdCharaEffect>("点滅", 6, {10, 2, 0, 0, 0}),
                     EffectKind<cEdCharaEffect>("回転", 7, {10, 0, 1440, 0, 0})};
  // Must follow the three entries above, since SampleDrawEffectNumber counts from kFirstKindEntry
  // = 3.
  AddDrawEffectKinds(db.charaEffects);
  // Entry 1 first; then one entry of every kind in kind order (2..14).
  db.scrEffects = {EffectKind<cEdScrEffect>("なし", 0, {}),
                   EffectKind<cEdScrEffect>("地震", 2, {10, 4, 4, 0, 0}),
                   EffectKind<cEdScrEffect>("移動", 1, {10, 0, 0, 80, 40}),
                   EffectKind<cEdScrEffect>("振動（横）", 2, {10, 12, 4, 0, 0}),
                   EffectKind<cEdScrEffect>("振動（縦）", 3, {10, 12, 4, 0, 0}),
                   EffectKind<cEdScrEffect>("分割（横）", 4, {10, 0, 80, 12, 0}),
                   EffectKind<cEdScrEffect>("分割（縦）", 5, {10, 0, 80, 12, 0}),
                   EffectKind<cEdScrEffect>("波（横）", 6, {10, 0, 24, 3, 4}),
                   EffectKind<cEdScrEffect>("波（縦）", 7, {10, 0, 24, 3, 4}),
                   EffectKind<cEdScrEffect>("点滅", 8, {10, 6, 0, 0, 0}),
                   EffectKind<cEdScrEffect>("回転", 9, {10, 0, 360, 0, 0}),
                   EffectKind<cEdScrEffect>("円", 10, {10, 400, 40, 4, 0}),
                   EffectKind<cEdScrEffect>("拡大", 11, {10, 640, 1280, 0, 0}),
                   EffectKind<cEdScrEffect>("レンズ", 12, {10, 0, 160, 0, 0}),
                   EffectKind<cEdScrEffect>("モザイク", 13, {10, 1, 24, 0, 0})};
  db.pictures = {Named<cEdPicture>("なし", ""), Named<cEdPicture>("地図", "bmp\\picture\\map.bmp")};
  db.sounds = {Named<cEdSound>("なし", ""), Named<cEdSound>("ジャンプ", "wave\\jump.wav"),
               Named<cEdSound>("コイン", "wave\\coin.wav")};
  db.bgms = {Named<cEdBgm>("なし", ""), Named<cEdBgm>("草原のテーマ", "bgm\\field.mid"),
             Named<cEdBgm>("タイトル", "bgm\\Title.mid")};
  db.bgms[2].volume = 80;
}

// The context pointer is set before any file work, so it is set even when a directory cannot be
// made; the && chain stops at the first failure and then skips saving.
bool WriteDatabase(SampleGame& game) {
  BuildDatabase(sampleDatabase);
  game.context.database = &sampleDatabase;
  return platform::MakeDirectory(PathTable[kPathDefault]) &&
         platform::MakeDirectory("default\\database") &&
         sampleDatabase.SaveFiles(DataFolder::kDefault);
}

// Reads the saved files back into a fresh database and returns false on the first failed load or
// FileHolds check, taking the lists in the order they are built.
bool CheckDatabase(SampleGame&) {
  cDatabase loaded;
  if (!loaded.Load(DataFolder::kDefault)) return false;
  return FileHolds(PathTable[kPathAnimeSet + 1], ListImage(loaded.animeSets)) &&
         FileHolds(PathTable[kPathAnime + 1], ListImage(loaded.animes)) &&
         FileHolds(PathTable[kPathBmpCharaExc + 1], ListImage(loaded.bmpCharaExc)) &&
         FileHolds(PathTable[kPathSwordType + 1], ListImage(loaded.swordTypes)) &&
         FileHolds(PathTable[kPathEffect + 1], ListImage(loaded.effects)) &&
         FileHolds(PathTable[kPathCharaEffect + 1], ListImage(loaded.charaEffects)) &&
         FileHolds(PathTable[kPathScrEffect + 1], ListImage(loaded.scrEffects)) &&
         FileHolds(PathTable[kPathPicture + 1], ListImage(loaded.pictures)) &&
         FileHolds(PathTable[kPathSound + 1], ListImage(loaded.sounds)) &&
         FileHolds(PathTable[kPathBgm + 1], ListImage(loaded.bgms));
}

// Registers this part's write and check under the number 10; the course, crowd and effects parts
// use 45 and 46.
const SamplePartRegistrar registrar({10, "database", WriteDatabase, CheckDatabase});

}  // namespace
