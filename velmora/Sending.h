#pragma once

namespace velmora {

// Whether a model setter sends its edit, as its caller says: the user's edit goes to the Wavestation;
// a window filling its controls from the model, or a procedure applying a record, only keeps what
// the model holds and sends nothing.
enum class WsSending { Send, StoreOnly };

} // namespace velmora
