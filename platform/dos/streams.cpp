// Every line feed reaches the device or file as CR LF. Standard output is
// unbuffered on a character device (the console) and held in blocks of 512
// bytes otherwise; standard error is unbuffered.

#include "streams.h"

#include <stdint.h>

#include "../../platform/startup.h"
#include "calls.h"
#include "format.h"

namespace {

const uint16_t STANDARD_OUTPUT = 1;
const uint16_t STANDARD_ERROR = 2;
const uint16_t BLOCK_SIZE = 512;
const uint16_t CHARACTER_DEVICE = 0x80;

}  // namespace

struct Stream {
  uint16_t handle;
  bool buffered;
  uint16_t used;
  char block[BLOCK_SIZE];
};

// Left to the start-up code to fill, so that the blocks take no room in the
// program file.
Stream standard_output;
Stream standard_error;

namespace {

void flush(Stream* stream) {
  if (stream->used > 0) dos_write(stream->handle, stream->block, stream->used);
  stream->used = 0;
}

void put(Stream* stream, char character) {
  if (stream->used == BLOCK_SIZE) flush(stream);
  stream->block[stream->used++] = character;
}

void as_text(void* context, const char* text, uint16_t length) {
  Stream* stream = static_cast<Stream*>(context);
  for (uint16_t i = 0; i < length; ++i) {
    if (text[i] == '\n') put(stream, '\r');
    put(stream, text[i]);
  }
}

void start_streams() {
  standard_output.handle = STANDARD_OUTPUT;
  standard_error.handle = STANDARD_ERROR;
  Registers registers = {function_ax(DOS_IOCTL, IOCTL_GET_DEVICE_INFORMATION), STANDARD_OUTPUT, 0, 0};
  standard_output.buffered = !(dos_call(&registers) && (registers.dx & CHARACTER_DEVICE));
}

}  // namespace

STARTUP_ROUTINE(start_streams, 2)

void stream_print(Stream* stream, const char* format, va_list arguments) {
  format_to_sink(as_text, stream, format, arguments);
  if (!stream->buffered) flush(stream);
}

void flush_standard_streams() {
  flush(&standard_output);
  flush(&standard_error);
}
