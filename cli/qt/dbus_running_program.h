#pragma once
// The running program as r88ctl reaches it: the user's own session bus
// through Qt D-Bus. The Qt application object and the bus connection are
// made on first use, so commands that never ask the program stay free of
// both.
#include <QString>
#include <QVariantList>
#include <memory>

#include "cli/running_program.h"

class QCoreApplication;
class QDBusMessage;

namespace r88 {

class CDBusRunningProgram : public IRunningProgram {
public:
    // argc and argv are main's; they must outlive this object.
    CDBusRunningProgram(int& argc, char** argv);
    ~CDBusRunningProgram() override;
    CDBusRunningProgram(const CDBusRunningProgram&) = delete;
    CDBusRunningProgram& operator=(const CDBusRunningProgram&) = delete;

    bool Running() override;
    std::optional<ProgramSimulation> Simulation() override;
    std::optional<std::vector<ProgramDevice>> Devices() override;

    ProgramReply Profiles(const std::string& device) override;
    ProgramReply SelectProfile(const std::string& device, const std::string& name) override;
    ProgramReply ApplyProfile(const std::string& device, const std::string& file) override;
    ProgramReply ReadSettings(const std::string& device) override;
    ProgramReply WriteMacros(const std::string& device) override;
    ProgramReply SetLighting(const std::string& device, const LightChange& change) override;

private:
    // False when this session has no bus to connect to.
    bool Connect();
    QDBusMessage Call(const QString& path, const QString& interface, const QString& method,
                      const QVariantList& arguments, int timeoutMs);
    ProgramReply DeviceCall(const std::string& device, const QString& method, const QVariantList& arguments);

    int& argc_;
    char** argv_;
    std::unique_ptr<QCoreApplication> app_;
    bool tried_ = false;
    bool connected_ = false;
};

}  // namespace r88
