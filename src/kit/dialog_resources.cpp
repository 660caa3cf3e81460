/*
 * Builds the program's dialog templates in code rather than from resources. Each one is made once,
 * on first use, with its caption, face and item captions converted from UTF-8 to code page 932.
 * DialogResource maps an id to one of them and gives null for any other id, which RunModal answers
 * with 0.
 */
#include "kit/dialog_resources.h"

#include "platform/os/text.h"
#include "platform/window/window.h"

namespace {

using platform::ControlKind;
using platform::DialogItem;
using platform::DialogTemplate;

// DS_SETFONT makes the template's face and point size apply.
constexpr DWORD kPopupStyle = WS_POPUP | WS_VISIBLE | DS_MODALFRAME | DS_SETFONT;

DialogTemplate Make(DWORD style, int width, int height, const char* captionUtf8, std::vector<DialogItem> items) {
  DialogTemplate t;
  t.style = style;
  t.width = width;
  t.height = height;
  t.caption = Sjis(captionUtf8);
  t.pointSize = 9;
  t.face = Sjis("ＭＳ Ｐゴシック");
  t.items = std::move(items);
  // Item captions are converted here, so the tables below hold UTF-8.
  for (DialogItem& item : t.items) item.caption = platform::Utf8ToCp932(item.caption);
  return t;
}

// Items read as id, kind, style, x, y, width, height, caption; the edit field 1003 is 24 wide.
const DialogTemplate& NameEntry() {
  // The label is as wide as its text in the stand-in face (it must not
  // wrap); the field and the dialog make room for it.
  static const DialogTemplate t = Make(kPopupStyle, 118, 65, "",
                                       {
                                           {1075, ControlKind::kPicture, 0, 7, 7, 20, 21, ""},
                                           {1007, ControlKind::kStatic, 0, 15, 15, 70, 16, "登録名(3文字まで)"},
                                           {1003, ControlKind::kEdit, WS_TABSTOP, 87, 12, 24, 14, ""},
                                           {1000, ControlKind::kDefPushButton, WS_TABSTOP, 34, 35, 50, 18, "OK"},
                                       });
  return t;
}

// The two radio buttons form one group; the WS_GROUP style on the static after them ends it.
const DialogTemplate& StartUp() {
  static const DialogTemplate t = Make(
      kPopupStyle | WS_CAPTION, 222, 171, "",
      {
          {1075, ControlKind::kPicture, 0, 7, 7, 20, 21, ""},
          {1000, ControlKind::kDefPushButton, WS_TABSTOP, 80, 105, 50, 25, "ゲーム開始"},
          {1001, ControlKind::kPushButton, WS_TABSTOP, 80, 140, 50, 18, "ゲーム中止"},
          {1006, ControlKind::kGroupBox, 0, 15, 15, 190, 55, "描画モード"},
          {1002, ControlKind::kRadio, WS_TABSTOP, 20, 30, 42, 10, "Direct3D"},
          {1003, ControlKind::kRadio, WS_TABSTOP, 80, 30, 45, 10, "DirectDraw"},
          {1005, ControlKind::kStatic, WS_GROUP, 20, 50, 177, 12, "詳細な設定は環境設定ファイル「System.ini」で行って下さい。"},
          {1004, ControlKind::kCheck, WS_TABSTOP, 50, 85, 120, 10, "次回からこのダイアログを表示しない"},
      });
  return t;
}

// Holds only the picture item 1075, which all three templates share.
const DialogTemplate& FileSelect() {
  static const DialogTemplate t = Make(kPopupStyle | WS_CAPTION, 53, 35, "ファイルの選択",
                                       {{1075, ControlKind::kPicture, 0, 7, 7, 20, 21, ""}});
  return t;
}

}  // namespace

const platform::DialogTemplate* DialogResource(WORD id) {
  switch (id) {
    case kDialogNameEntry: return &NameEntry();
    case kDialogStartUp: return &StartUp();
    case kDialogFileSelect: return &FileSelect();
    default: return nullptr;
  }
}
