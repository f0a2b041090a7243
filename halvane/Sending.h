#pragma once

namespace halvane {

// Whether a model setter sends its edit, as its caller says: the user's edit goes to the X3 and the
// other windows are told; a record being applied, or a window filling its controls from the model,
// only stores.
enum class X3Sending { Send, StoreOnly };

} // namespace halvane
