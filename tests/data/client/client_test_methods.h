#pragma once

// The method the client tests call to reach the service as the signed-in
// user.
inline constexpr const char *kCurrentUser = "/morlan.UserService/GetCurrentUser";
