/*
 * Maps a message kind to its box caption and trace level; a value outside the enum is treated as
 * Error.
 */
#include "orvanta/shared/message_kinds.h"

const char* MessageCaption(MessageKind kind) {
  switch (kind) {
    case MessageKind::Info:
      return "Orvanta Info";
    case MessageKind::Warning:
      return "Orvanta Warning";
    default:
      return "Orvanta Error";
  }
}

int MessageTraceLevel(MessageKind kind) {
  switch (kind) {
    case MessageKind::Info:
      return 4;
    case MessageKind::Warning:
      return 2;
    default:
      return 1;
  }
}
