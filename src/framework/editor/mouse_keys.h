// Which buttons and modifier keys were down during a mouse event.
#pragma once

struct IMouseKeys {
  bool L = false;  // left button
  bool R = false;  // right button
  bool S = false;  // shift
  bool C = false;  // control
  bool A = false;  // alt
};
