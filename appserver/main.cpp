// The application server program: serves the module's methods over HTTP (HTTPS
// when given a certificate) until SIGINT or SIGTERM.
#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>

#include "appserver/server.h"
#include "core/heap.h"

int main(int argc, char** argv) {
    core::keepFreedMemory();
    appserver::Options o;
    o.port = 8087;
    CLI::App app{"Servidor de aplicação do módulo MXA07300 (rdmPedidoAna)"};
    app.add_option("--db", o.db, "Banco de dados: sqlite:CAMINHO ou postgresql://usuario:senha@host/banco")
        ->capture_default_str();
    app.add_option("--address", o.address, "Endereço em que escuta")->capture_default_str();
    app.add_option("--port", o.port, "Porta em que escuta (0: qualquer porta livre)")->capture_default_str();
    app.add_flag("--demo", o.demo, "Cria os dados de demonstração num banco sem pedidos");
    app.add_option("--threads", o.threads, "Atendentes simultâneos (e sessões do banco)")
        ->capture_default_str()
        ->check(CLI::Range(1, 256));
    app.add_option("--session-idle", o.sessionIdleMinutes, "Minutos sem uso após os quais a sessão expira")
        ->capture_default_str()
        ->check(CLI::Range(1, 7 * 24 * 60));
    app.add_option("--tls-cert", o.tlsCert, "Certificado do servidor (PEM, com a cadeia): atende por HTTPS");
    app.add_option("--tls-key", o.tlsKey, "Chave privada do certificado (PEM, sem senha)");
    CLI11_PARSE(app, argc, argv);

    // Block the stop signals in every thread; the main thread waits for them below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    appserver::Server server(o);
    try {
        server.start();
    } catch (const std::exception& e) {
        spdlog::error("{}", e.what());
        return 1;
    }
    spdlog::info("Ctrl+C encerra o servidor");
    int sig = 0;
    sigwait(&stopSignals, &sig);
    spdlog::info("Encerrando (sinal {})", sig);
    server.stop();
    return 0;
}
