// The C++ half of the cross-implementation check (crosscheck.js drives it):
//   protocol_crosscheck write DIR   one sample of every message: <Name>.cpp.bin and <Name>.json
//   protocol_crosscheck verify DIR  reads what protobufjs wrote: <Name>.node.bin, encoded from the
//                                   JSON, and <Name>.roundtrip.bin, the C++ bytes decoded and
//                                   encoded again
#include <google/protobuf/util/json_util.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "protocol/MessageCodec.h"
#include "protocol/MessageEquality.h"
#include "protocol/MessageText.h"
#include "protocol/support/SampleMessages.h"

namespace {

namespace fs = std::filesystem;

// Binary mode keeps newline bytes in the encoded data from being translated on some platforms. A
// failed open also leaves the stream in a failed state, so the one check after the write covers
// it.
void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// An empty file gives an empty string, which is the proper encoding of a message without fields. A
// file that cannot be opened throws instead, so the two cases stay distinct.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

int Write(const fs::path& dir) {
  fs::create_directories(dir);
  std::string list;
  google::protobuf::util::JsonPrintOptions options;
  // JSON keys keep the schema's spelling and are not converted to camel case, so the reader must
  // look fields up by those same names.
  options.preserve_proto_field_names = true;
  for (const auto* type : SampleMessages::All()) {
    const auto sample = SampleMessages::Filled(*type);
    std::string json;
    if (!google::protobuf::util::MessageToJsonString(*sample, &json, options).ok()) {
      std::cerr << "no JSON for " << type->name() << "\n";
      return 1;
    }
    WriteFile(dir / (type->name() + ".cpp.bin"), MessageCodec::Serialize(*sample));
    WriteFile(dir / (type->name() + ".json"), json);
    list += type->name() + "\n";
  }
  // The list is written after the loop, so a run that stops early does not produce a new one.
  WriteFile(dir / "messages.txt", list);
  return 0;
}

// The expected sample is built afresh instead of being read from the .cpp.bin file. Filled must
// therefore give the same values in both runs, or each comparison with earlier output would fail.
int Verify(const fs::path& dir) {
  int failures = 0;
  int checked = 0;
  for (const auto* type : SampleMessages::All()) {
    const std::string& name = type->name();
    const auto sample = SampleMessages::Filled(*type);
    const std::string ours = MessageCodec::Serialize(*sample);
    auto theirs = SampleMessages::Empty(name);
    try {
      // Only this read is caught per message: a missing or malformed file counts as one failure
      // and the loop goes on. A missing .roundtrip.bin throws out to main and ends the run.
      MessageCodec::ParseInto(*theirs, ReadFile(dir / (name + ".node.bin")));
    } catch (const std::exception& e) {
      std::cerr << name << ": protobufjs bytes unreadable: " << e.what() << "\n";
      ++failures;
      continue;
    }
    if (!MessageEquality::Equals(*theirs, *sample)) {
      std::cerr << name << ": protobufjs wrote another message:\n  " << MessageText::Diagnostic(*theirs)
                << "\n  expected " << MessageText::Diagnostic(*sample) << "\n";
      ++failures;
    }
    // Field-wise equality treats -0 and 0 as the same, while their bytes differ, so the encoding
    // is compared as well. One message can add up to three failures, and the total may exceed the
    // number checked.
    if (MessageCodec::Serialize(*theirs) != ours) {
      std::cerr << name << ": protobufjs bytes re-encode differently\n";
      ++failures;
    }
    if (ReadFile(dir / (name + ".roundtrip.bin")) != ours) {
      std::cerr << name << ": protobufjs re-encoded our bytes differently\n";
      ++failures;
    }
    ++checked;
  }
  std::cout << "verified " << checked << " messages, " << failures << " failures\n";
  return failures == 0 ? 0 : 1;
}

}  // namespace

// The exit code tells the caller what happened: 0 for success, 1 for a failed check or an
// exception, 2 for a wrong argument count or an unknown mode.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: protocol_crosscheck write|verify DIR\n";
    return 2;
  }
  try {
    const std::string mode = argv[1];
    if (mode == "write") return Write(argv[2]);
    if (mode == "verify") return Verify(argv[2]);
    std::cerr << "unknown mode " << mode << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "protocol_crosscheck: " << e.what() << "\n";
    return 1;
  }
}
