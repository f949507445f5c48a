#pragma once

// The files the test service keeps in a state folder of the caller's, so
// that a service started again on it is the same service to its clients:
//   ca.pem, server.pem, server-key.pem   the certificates (see TestCertificates::reuse)
//   port                                 the port it served on
//   sessions                             the token key, the sign-in sessions and the
//                                        workspace sessions, written when it stops
// Keys and tokens are written readable by the owner only.

#include <filesystem>
#include <string>

namespace testservice {

class ServiceState;

// The file's bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);
// Writes the file whole (through a temporary file renamed over it); a
// secret one is readable by its owner only. Throws std::runtime_error.
void writeFile(const std::string& path, const std::string& content, bool secret);

// The port in dir/port; 0 when there is none.
int readPort(const std::string& dir);

// The token key and the open sessions, to dir/sessions and back. A missing
// or unreadable file restores nothing; lines that do not parse are skipped.
void saveSessions(ServiceState& state, const std::string& dir);
void restoreSessions(ServiceState& state, const std::string& dir);

} // namespace testservice
