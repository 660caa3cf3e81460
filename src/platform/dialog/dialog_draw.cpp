// Drawing the open dialogs over the last game frame.
#include "platform/dialog/dialog_detail.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/dialog/dialog_box.h"
#include "platform/dialog/answers.h"
#include "platform/dialog/dialog_canvas.h"
#include "platform/dialog/glyphs.h"
#include "platform/window/keyboard.h"
#include "platform/dialog/keyboard_hook.h"
#include "platform/os/system_info.h"
#include "platform/os/text.h"
#include "platform/window/video_sink.h"
#include "platform/window/virtual_keys.h"
#include "platform/window/window.h"

namespace platform::dialog_detail {

// ---- drawing ----

void DrawControl(DialogCanvas& c, const Dialog& d, const Control& ctl, int ox, int oy, bool focused,
                 bool shownDefault) {
  // Control rectangles are in dialog client pixels, and ox, oy move them into the frame picture: a
  // control at left 10 in a dialog whose client area starts at frame x 100 is drawn from x 110.
  const RECT r{ctl.rect.left + ox, ctl.rect.top + oy, ctl.rect.right + ox, ctl.rect.bottom + oy};
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  const std::uint32_t textColour = ctl.enabled ? kDialogText : kDialogGrey;
  GlyphFace& face = *d.face;
  // The face's line height is used to centre one line of text vertically inside each control.
  const int lineH = face.Metrics().height;
  switch (ctl.item.kind) {
    case ControlKind::kPicture:
      break;
    case ControlKind::kPushButton:
    case ControlKind::kDefPushButton:
      c.PushButton(face, r.left, r.top, w, h, ctl.text, shownDefault, focused, textColour);
      break;
    case ControlKind::kRadio:
    case ControlKind::kCheck: {
      // The 12-pixel circle or box is centred on the control's height: in a 20-pixel-high control,
      // by is top + 4.
      const int box = 12;
      const int by = r.top + (h - box) / 2;
      if (ctl.item.kind == ControlKind::kRadio) {
        c.Circle(r.left, by, box, ctl.check != 0);
      } else {
        c.CheckBox(r.left, by, box, ctl.check != 0);
      }
      const int tx = r.left + box + 4;
      c.Text(face, tx, r.top + (h - lineH) / 2, ctl.text, textColour);
      // The dotted focus frame surrounds only the label, reaching one pixel past each side of its
      // text.
      if (focused) c.Dotted(tx - 1, r.top, c.TextWidth(face, ctl.text) + 2, h);
      break;
    }
    case ControlKind::kGroupBox: {
      // The etched frame starts half a line down, so the caption sits across its top edge; the
      // Fill then clears the frame line behind the caption, 2 pixels wider than the text on each
      // side.
      c.Etched(r.left, r.top + lineH / 2, w, h - lineH / 2);
      int tw = c.TextWidth(face, ctl.text);
      c.Fill(r.left + 6, r.top, tw + 4, lineH, kDialogFace);
      c.Text(face, r.left + 8, r.top, ctl.text, textColour);
      break;
    }
    case ControlKind::kStatic:
      c.WrappedText(face, r.left, r.top, w, ctl.text, textColour);
      break;
    case ControlKind::kEdit: {
      c.Sunken(r.left, r.top, w, h, ctl.enabled ? kDialogWhite : kDialogFace);
      const int ty = r.top + (h - lineH) / 2;
      // Only the focused edit shows the open composition; every other edit gets an empty string.
      const std::string& comp = CompositionTextCp932();
      c.EditText(face, r.left + 3, ty, w - 6, ctl.text, ctl.selStart, ctl.selEnd, focused,
                 focused ? comp : std::string());
      break;
    }
    case ControlKind::kListBox: {
      c.Sunken(r.left, r.top, w, h, kDialogWhite);
      const int rows = ctl.ListRows();
      // Each line loses the 2-pixel border on both sides and, when the list scrolls, the scroll
      // bar's width.
      const int lineWidth = w - 4 - (ctl.ListScrolls() ? kScrollBarWidth : 0);
      // At most ListRows lines are drawn, starting at top and stopping after the last item.
      for (int i = 0; i < rows && ctl.top + i < static_cast<int>(ctl.items.size()); ++i) {
        const int index = ctl.top + i;
        const int ly = r.top + 2 + i * kListLineHeight;
        std::uint32_t colour = kDialogText;
        if (index == ctl.current) {
          // The current line is filled with the selection colour while the list has focus, and
          // with grey otherwise.
          c.Fill(r.left + 2, ly, lineWidth, kListLineHeight, focused ? kDialogSelection : kDialogGrey);
          colour = kDialogWhite;
        }
        // The right limit keeps long lines from running under the scroll bar.
        c.Text(face, r.left + 4, ly + (kListLineHeight - lineH) / 2, ctl.items[static_cast<size_t>(index)], colour,
               r.left + 2 + lineWidth);
      }
      if (ctl.ListScrolls()) {
        c.VerticalScrollBar(r.right - 2 - kScrollBarWidth, r.top + 2, kScrollBarWidth, h - 4, ctl.top, rows,
                            static_cast<int>(ctl.items.size()));
      }
      break;
    }
  }
}

void Compose() {
  // Each pass starts again from the captured background, so drawing from earlier passes never
  // piles up.
  composed = background;
  DialogCanvas canvas(composed.data(), kFrameWidth, kFrameHeight);
  // The stack runs from bottom to top, so later dialogs paint over earlier ones; a dialog with no
  // face yet is skipped.
  for (Dialog* d : stack) {
    if (!d->face) continue;
    POINT p = FramePosition(*d);
    canvas.Raised(p.x, p.y, OuterWidth(*d), OuterHeight(*d));
    // Both bits of WS_CAPTION must be set for a title bar to be drawn.
    if ((d->tmpl.style & WS_CAPTION) == WS_CAPTION) {
      canvas.CaptionBar(*d->face, p.x + kBorder, p.y + kBorder, d->clientWidth, kCaptionHeight - 2, d->caption,
                        d == Top());
    }
    const int ox = p.x + kBorder;
    const int oy = p.y + ClientTop(*d);
    // Controls are clipped to the client area so they cannot paint over the frame, and the clip is
    // reset before the next dialog.
    canvas.SetClip(ox, oy, d->clientWidth, d->clientHeight);
    const Control* shownDefault = ShownDefault(*d);
    for (size_t i = 0; i < d->controls.size(); ++i) {
      const Control& ctl = *d->controls[i];
      // Only the top dialog draws its focused control as focused.
      DrawControl(canvas, *d, ctl, ox, oy, d == Top() && static_cast<int>(i) == d->focus, &ctl == shownDefault);
    }
    canvas.SetClip(0, 0, kFrameWidth, kFrameHeight);
  }
}

void Redraw() {
  // The dirty flag is cleared even when there is nothing to draw.
  dirty = false;
  if (stack.empty()) return;
  Compose();
  // The picture goes to the owner of the bottom dialog, which is the window the whole stack is
  // drawn over.
  ShowWindowPicture(stack.front()->owner, composed.data(), kFrameWidth, kFrameHeight);
}

void CaptureBackground() {
  // The default is an opaque black frame; the latest video frame replaces it only when its size is
  // exactly kFrameWidth by kFrameHeight.
  background.assign(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0xFF000000u);
  std::vector<std::uint32_t> latest;
  int w = 0, h = 0;
  if (VideoSink::Instance().CopyLatest(latest, w, h) && w == kFrameWidth && h == kFrameHeight) {
    background = std::move(latest);
  }
}

}  // namespace platform::dialog_detail
