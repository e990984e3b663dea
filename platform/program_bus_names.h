#pragma once
// The names of the running program's session-bus interface, shared by the
// program that offers it and r88ctl that calls it. r88ctl turns each error
// into its exit code: InvalidArgument and Refused 2, the others 1.
namespace r88 {

inline constexpr char kProgramBusName[] = "com.vantiro.r88";

inline constexpr char kBusErrorInvalidArgument[] = "com.vantiro.r88.Error.InvalidArgument";
inline constexpr char kBusErrorRefused[] = "com.vantiro.r88.Error.Refused";
inline constexpr char kBusErrorUnknownDevice[] = "com.vantiro.r88.Error.UnknownDevice";
inline constexpr char kBusErrorUnknownProfile[] = "com.vantiro.r88.Error.UnknownProfile";
inline constexpr char kBusErrorNotAFile[] = "com.vantiro.r88.Error.NotAFile";
inline constexpr char kBusErrorBusy[] = "com.vantiro.r88.Error.Busy";
inline constexpr char kBusErrorFailed[] = "com.vantiro.r88.Error.Failed";
inline constexpr char kBusErrorNotSupported[] = "com.vantiro.r88.Error.NotSupported";
// A caller of another user (the bus's own name for it).
inline constexpr char kBusErrorAccessDenied[] = "org.freedesktop.DBus.Error.AccessDenied";

// The longest string a call may pass.
inline constexpr int kBusMaxStringBytes = 4096;

}  // namespace r88
