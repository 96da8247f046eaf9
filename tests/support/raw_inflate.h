#pragma once
// Inflating raw deflate streams with an independent inflater (zlib).

#include <zlib.h>

#include <cstdint>
#include <span>
#include <string>

// The whole of `stream` inflated as one raw deflate stream; "<error>" unless it ends
// exactly at its last byte.
inline std::string InflateRaw(std::span<const std::uint8_t> stream) {
  z_stream z{};
  if (inflateInit2(&z, -15) != Z_OK) return "<error>";
  std::string out;
  char piece[65536];
  z.next_in = const_cast<std::uint8_t*>(stream.data());
  z.avail_in = static_cast<uInt>(stream.size());
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(piece);
    z.avail_out = sizeof piece;
    status = inflate(&z, Z_NO_FLUSH);
    out.append(piece, sizeof piece - z.avail_out);
  }
  const bool whole = status == Z_STREAM_END && z.avail_in == 0;
  inflateEnd(&z);
  return whole ? out : "<error>";
}
