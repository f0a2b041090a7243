#pragma once

class QWidget;

namespace forms {

// Whether a modal window other than `window` (and not one of `window`'s own windows) holds the
// input. The window system gives such a window no keys; a key sent to it all the same (by another
// handler, or a test) must neither play nor type there either.
bool isBlockedByModal(const QWidget* window);

} // namespace forms
