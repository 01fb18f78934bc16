# A loopback forwarder for tools/friendplay: LISTEN -> TARGET, whose line is cut while the file CUT
# exists (every connection closed, new ones refused), as a lost network looks to the game.
import asyncio
import os
import sys

LISTEN, TARGET, CUT = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
conns = set()


async def pipe(reader, writer):
    try:
        while True:
            data = await reader.read(65536)
            if not data:
                break
            writer.write(data)
            await writer.drain()
    except Exception:
        pass
    finally:
        writer.close()


async def handle(client_reader, client_writer):
    if os.path.exists(CUT):
        client_writer.close()
        return
    try:
        server_reader, server_writer = await asyncio.open_connection("127.0.0.1", TARGET)
    except OSError:
        client_writer.close()
        return
    pair = (client_writer, server_writer)
    conns.add(pair)
    await asyncio.gather(pipe(client_reader, server_writer), pipe(server_reader, client_writer))
    conns.discard(pair)


async def watch():
    while True:
        if os.path.exists(CUT):
            for client_writer, server_writer in list(conns):
                client_writer.close()
                server_writer.close()
        await asyncio.sleep(0.1)


async def main():
    server = await asyncio.start_server(handle, "127.0.0.1", LISTEN)
    await asyncio.gather(server.serve_forever(), watch())


asyncio.run(main())
