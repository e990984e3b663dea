#pragma once
// The error names of the program's session-bus interface. r88ctl turns each
// into its exit code: InvalidArgument and Refused 2, the others 1.
namespace r88::bus_error {

inline constexpr char kInvalidArgument[] = "com.vantiro.r88.Error.InvalidArgument";
inline constexpr char kRefused[] = "com.vantiro.r88.Error.Refused";
inline constexpr char kUnknownDevice[] = "com.vantiro.r88.Error.UnknownDevice";
inline constexpr char kUnknownProfile[] = "com.vantiro.r88.Error.UnknownProfile";
inline constexpr char kNotAFile[] = "com.vantiro.r88.Error.NotAFile";
inline constexpr char kBusy[] = "com.vantiro.r88.Error.Busy";
inline constexpr char kFailed[] = "com.vantiro.r88.Error.Failed";
inline constexpr char kNotSupported[] = "com.vantiro.r88.Error.NotSupported";
// A caller of another user (the standard name).
inline constexpr char kAccessDenied[] = "org.freedesktop.DBus.Error.AccessDenied";

// The longest string a call may pass.
inline constexpr int kMaxStringBytes = 4096;

}  // namespace r88::bus_error
