// Where the source view puts its hint and its follow-up list, in the view's client
// coordinates: both open at the caret, above or below its line, and are pulled left to stay
// inside the view.
#pragma once

namespace ide {

// Gap kept between a pulled-in window and the parent's right edge.
inline constexpr int kHintRightGap = 24;
// The follow-up list's height, and its least width.
inline constexpr int kPopupListHeight = 100;
inline constexpr int kPopupListMinWidth = 150;

// The left edge of something `width` wide wanted at x inside a parent `parentWidth` wide:
// x, or parentWidth - width - 24 when it would reach past parentWidth - 24.
int FitInsideParent(int x, int width, int parentWidth);

// The hint's y for a caret line whose top is lineTop: one line height plus 2 above it, or
// as far below the top when the caret line is the first one on screen (top 0).
int HintTop(int lineTop, int lineHeight);

// The list's y: 102 pixels above the caret line when 100 pixels below its top would not fit
// in the client area, else one line height plus 2 below the top.
int ListTop(int lineTop, int lineHeight, int clientHeight);

// The list's width for its widest entry text: that width plus 20, at least 150.
int PopupListWidth(int widestText);

} // namespace ide
