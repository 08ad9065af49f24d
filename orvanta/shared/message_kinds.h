// The kinds of the program's message boxes: their captions and the trace
// level each is logged at.
#pragma once

enum class MessageKind { Info, Warning, Error };
const char* MessageCaption(MessageKind kind);
int MessageTraceLevel(MessageKind kind);
