// The libraries the Stream Deck link is built on (WebSocket client over standalone asio, JSON
// messages) build and run in both builds: a minimal client whose connection is refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <websocketpp/client.hpp>
#include <websocketpp/config/asio_no_tls_client.hpp>

#include <string>

TEST (WebSocketLibrary, AMinimalClientReportsARefusedConnection)
{
    using Client = websocketpp::client<websocketpp::config::asio_client>;
    Client client;
    client.clear_access_channels (websocketpp::log::alevel::all);
    client.clear_error_channels (websocketpp::log::elevel::all);
    client.init_asio();

    bool failed = false, opened = false;
    client.set_open_handler ([&opened] (websocketpp::connection_hdl) { opened = true; });
    client.set_fail_handler ([&failed] (websocketpp::connection_hdl) { failed = true; });

    // Port 1 on the loopback: nothing listens there, so the connect is refused at once.
    websocketpp::lib::error_code error;
    auto connection = client.get_connection ("ws://127.0.0.1:1/", error);
    ASSERT_FALSE (error) << error.message();
    client.connect (connection);
    client.run();

    EXPECT_TRUE (failed);
    EXPECT_FALSE (opened);
}

TEST (WebSocketLibrary, JsonMessagesRoundTrip)
{
    const auto message = nlohmann::json::parse (R"({"event":"keyDown","payload":{"settings":{"bank":2}}})");
    EXPECT_EQ (message["event"], "keyDown");
    EXPECT_EQ (message["payload"]["settings"]["bank"].get<int>(), 2);
    EXPECT_EQ (nlohmann::json::parse (message.dump()), message);
}
